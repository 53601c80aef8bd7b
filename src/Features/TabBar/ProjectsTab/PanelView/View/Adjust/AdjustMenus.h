#pragma once

#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducer.h"
#include "Platform/Desktop/Haptics.h"

#include <string>
#include <vector>

namespace tw {

// The adjust panel's menus as plain rows: what each row reads and what
// choosing it sends, decided from the state at the moment the menu opens.

struct SourceMenuRow {
    CurrentBaseLog profile;
    std::string title;
    bool isOn = false;
};
// One row per log profile in case order, the current one on.
std::vector<SourceMenuRow> sourceMenuRows(CurrentBaseLog current);

struct MaskMenuRow {
    std::string titleKey; // "Localizable"
    std::string symbol;   // the phone system's symbol name
    bool isOn = false;
    bool isDestructive = false;
    ImpactFeedbackStyle haptic = ImpactFeedbackStyle::light;
    PanelReducer::Action action;
};

// The active mask's menu: enable or disable, subtract brush or show region, duplicate, delete.
std::vector<MaskMenuRow> maskMenuRows(const PanelReducerState& state);
// The three shapes in declaration order, then drawing a brush mask.
std::vector<MaskMenuRow> addMaskMenuRows();

inline constexpr int maskMenuCardWidth = 210;
inline constexpr int addMaskMenuCardWidth = 250;

// The chip symbol of a mask's kind.
std::string maskSymbolName(const Mask& mask);

} // namespace tw
