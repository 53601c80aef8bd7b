#pragma once

#include "Features/TabBar/Settings/SettingsList.h"
#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"
#include "Features/TabBar/Settings/View/ScreenEnvironment.h"
#include "Features/TabBar/Settings/View/SettingsStore.h"
#include "Platform/Architecture/ObservationTracking.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QLabel;
class QStackedWidget;

namespace tw {

class FAQView;
class ProfileCard;
class SupportView;

// The profile page: a header (the title line over the header picture), the
// settings rows in four cards and the version line, at the root of a
// navigation stack of its own. The support screen is pushed while
// `isSupportPresented` holds, and the FAQ over it while `isFAQPresented` does.
class SettingsView : public QWidget {
public:
    explicit SettingsView(SettingsStore store, ScreenEnvironment environment = {}, QWidget* parent = nullptr);

    void setEnvironment(ScreenEnvironment environment);
    bool usesSplitLayout() const { return split_; }

    const std::vector<ProfileCard*>& cards() const { return cards_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* titleLabel() const { return title_; }
    // The screen on top of the stack: this page's root, the support screen or the FAQ.
    QWidget* topScreen() const;
    SupportView* supportView() const { return support_; }
    FAQView* faqView() const { return faq_; }

    static QString versionText();
    // The language's own name, capitalised; none for a code the locale data lacks.
    static std::optional<std::string> languageName(std::string_view code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void observe();
    void sync();
    void rebuildRoot();
    QWidget* makeRoot(bool split);
    QWidget* makeHeader();
    QWidget* makeCards();

    SettingsStore store_;
    ScreenEnvironment environment_;
    QStackedWidget* stack_;
    QWidget* root_ = nullptr;
    bool split_ = false;
    bool capped_ = false;
    ColumnEdges edges_;
    std::vector<ProfileCard*> cards_;
    QLabel* version_ = nullptr;
    QLabel* title_ = nullptr;
    QPointer<SupportView> support_;
    QPointer<FAQView> faq_;
    ObservationSubscription subscription_;
};

} // namespace tw
