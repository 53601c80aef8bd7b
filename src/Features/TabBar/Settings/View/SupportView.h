#pragma once

#include "Features/TabBar/Settings/SupportList.h"
#include "Features/TabBar/Settings/View/ProfileScreen.h"
#include "Features/TabBar/Settings/View/SettingsStore.h"

namespace tw {

class ProfileCard;

// The support screen: one card of the four support rows. Each row sends its
// action to the settings store; going back hides the screen through the
// `isSupportPresented` binding.
class SupportView : public ProfileScreen {
public:
    explicit SupportView(SettingsStore store, ScreenEnvironment environment = {}, QWidget* parent = nullptr);

    ProfileCard* card() const { return card_; }

protected:
    QWidget* makeBody(bool split) override;

private:
    ProfileCard* makeCard();

    SettingsStore store_;
    ProfileCard* card_ = nullptr;
};

} // namespace tw
