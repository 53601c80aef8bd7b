#include "Features/TabBar/Settings/View/SupportView.h"

#include "Features/TabBar/Settings/View/DuoReadingSplit.h"
#include "Features/TabBar/Settings/View/ProfileCard.h"
#include "Features/TabBar/Settings/View/ProfileRow.h"
#include "Platform/Foundation/Localizer.h"
#include "UI/AssetImages.h"

#include <QScrollArea>

namespace tw {

namespace {

QString supportText(const std::string& s) { return QString::fromStdString(s); }

} // namespace

SupportView::SupportView(SettingsStore store, ScreenEnvironment environment, QWidget* parent)
    : ProfileScreen(supportText(localized("settings.support.title")),
                    [store] {
                        using R = SettingsReducer;
                        store.send(R::binding::set(R::State::isSupportPresentedKey, false));
                    },
                    std::move(environment), parent),
      store_(std::move(store)) {
    build();
}

ProfileCard* SupportView::makeCard() {
    const std::vector<SupportList> rows(allSupportListCases.begin(), allSupportListCases.end());
    card_ = ProfileCard::make(rows, 52, [this](SupportList row) {
        ProfileRow::Content content{supportText(tw::title(row)), std::nullopt, std::string(tw::systemIcon(row)), std::nullopt,
                                    std::nullopt};
        if (auto trailing = tw::trailingSymbol(row)) content.trailingSymbol = std::string(*trailing);
        return new ProfileRow(std::move(content), [store = store_, row] { store.send(tw::action(row)); });
    });
    return card_;
}

QWidget* SupportView::makeBody(bool split) {
    if (split) {
        return new DuoReadingSplit(assetPixmap("Dialog", QSize(30, 30), Qt::white, devicePixelRatioF()),
                                   supportText(localized("settings.support.title")), std::nullopt, makeCard(),
                                   environment().divisionRegions);
    }
    return singleColumn(makeCard(), QMargins(16, 24, 16, 0));
}

} // namespace tw
