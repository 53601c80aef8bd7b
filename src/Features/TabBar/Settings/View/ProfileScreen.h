#pragma once

#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"
#include "Features/TabBar/Settings/View/ScreenEnvironment.h"

#include <QString>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace tw {

class NavigationBar;
class NavigationTitle;

// The frame of a screen pushed on the profile tab: the background colour, a
// bar with the back button, and a body that is either the two reading columns
// or the screen's single scrolling column, chosen again whenever the size or
// the environment changes. The single column draws the title at the top; the
// split shows it in its leading column instead.
class ProfileScreen : public QWidget {
public:
    static constexpr int maximumColumnWidth = 700;

    ProfileScreen(QString title, std::function<void()> dismiss, ScreenEnvironment environment, QWidget* parent);

    void setEnvironment(ScreenEnvironment environment);
    const ScreenEnvironment& environment() const { return environment_; }
    DuoReadingSplitCondition condition() const;
    bool usesSplitLayout() const { return split_; }
    QWidget* body() const { return body_; }
    NavigationBar* bar() const { return bar_; }
    const NavigationTitle* title() const { return titleView_; }
    // Whether the single column is held to 700 points (a large window whose
    // size classes are both regular).
    bool capsColumnWidth() const;

protected:
    // The body for a layout; the screen owns it.
    virtual QWidget* makeBody(bool split) = 0;
    // Call once the subclass can build its body.
    void build();
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // A scroll view of one column, centred, capped at 700 points when the window calls for it.
    QScrollArea* singleColumn(QWidget* column, QMargins margins) const;

private:
    void rebuild();
    std::optional<SizeClass> horizontalSizeClass() const;
    std::optional<SizeClass> verticalSizeClass() const;

    QString title_;
    ScreenEnvironment environment_;
    NavigationBar* bar_;
    NavigationTitle* titleView_ = nullptr;
    QWidget* body_ = nullptr;
    bool split_ = false;
    bool capped_ = false;
    bool built_ = false;
};

} // namespace tw
