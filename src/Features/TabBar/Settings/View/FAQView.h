#pragma once

#include "Features/TabBar/Settings/FAQItem.h"
#include "Features/TabBar/Settings/View/ProfileScreen.h"
#include "Features/TabBar/Settings/View/SettingsStore.h"
#include "UI/MainScheduler.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace tw {

class Tween;

// The FAQ: an introduction and one card of questions; a tap on a question
// shows or hides its answer. Links in the texts go through `handleOpenURL`:
// the app's contact link opens the contact mail, any other is handed to the
// desktop. Which answers are open belongs to this screen alone.
class FAQView : public ProfileScreen {
public:
    enum class OpenURLResult { handled, systemAction };

    // Answers fade in and out, and the chevron turns, over 0.3 s.
    static constexpr auto toggleDuration = std::chrono::milliseconds(300);

    explicit FAQView(SettingsStore store, ScreenEnvironment environment = {},
                     std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared(), QWidget* parent = nullptr);

    const std::set<FAQItem>& expanded() const { return expanded_; }
    void toggle(FAQItem item, bool wasExpanded);
    OpenURLResult handleOpenURL(std::string_view url);

    // The rich text of a Markdown string, links drawn in "Main".
    static QString markdownText(std::string_view markdown);
    // How far an answer is shown: 0 hidden, 1 fully open; in between while it animates.
    double openness(FAQItem item) const;
    // The localised introduction, escaped line breaks made real.
    static QString headerText();

    QLabel* headerLabel() const { return header_; }
    QAbstractButton* questionButton(FAQItem item) const;
    QLabel* answerLabel(FAQItem item) const;

protected:
    QWidget* makeBody(bool split) override;

private:
    QWidget* makeCard();
    QWidget* row(FAQItem item, bool first);
    QLabel* linkedLabel(const QString& html);
    void refreshRows();
    void showOpenness(FAQItem item, double value);

    SettingsStore store_;
    std::set<FAQItem> expanded_;
    QLabel* header_ = nullptr;
    std::map<FAQItem, QAbstractButton*> questions_;
    std::map<FAQItem, QLabel*> answers_;
    std::map<FAQItem, Tween*> tweens_;
    std::shared_ptr<MainScheduler> scheduler_;
};

} // namespace tw
