#pragma once

#include "Platform/Foundation/UUID.h"
#include "Rendering/EditOption.h"

#include <optional>
#include <string>

namespace tw {

// One row of the save-preset list: the look, one tool, or the curves, HSL or
// colour wheels of the current grade, with the check mark that puts it into
// the preset. Every row gets a fresh id and starts checked.
class PresetSettingItem {
public:
    static PresetSettingItem look(std::string filterName, double value);
    static PresetSettingItem tool(EditOption option, double value);
    // One of the three grade rows; exactly one flag is meant to be set.
    PresetSettingItem(bool isCurves, bool isHSL, bool isColorWheels);
    static PresetSettingItem curves() { return {true, false, false}; }
    static PresetSettingItem hsl() { return {false, true, false}; }
    static PresetSettingItem colorWheels() { return {false, false, true}; }

    const UUID& id() const { return id_; }
    const std::optional<EditOption>& option() const { return option_; }
    const std::optional<std::string>& filterName() const { return filterName_; }
    bool isCurves() const { return isCurves_; }
    // The look's intensity, the tool's slider position, 0 on the grade rows.
    double value() const { return value_; }

    bool isHSL = false;
    bool isColorWheels = false;
    bool isSelected = true;

    std::string title() const;
    // The look's intensity cut to a whole number; a tool's position rounded,
    // with a plus sign on sliders that go below zero; nothing on grade rows.
    std::string valueText() const;

    friend bool operator==(const PresetSettingItem&, const PresetSettingItem&) = default;

private:
    PresetSettingItem() = default;

    UUID id_ = UUID::random();
    std::optional<EditOption> option_;
    std::optional<std::string> filterName_;
    bool isCurves_ = false;
    double value_ = 0;
};

} // namespace tw
