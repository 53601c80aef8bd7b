/*
 * Checks that keyboard focus is marked by a visible ring and that focus gained by a click is not.
 * Two borderless buttons stand in a dark window; a mouse click focuses the first, then Tab moves
 * on to the second. After each step the test asks the frame which control it follows and counts
 * highlight-coloured pixels in a grab of the window, so both the bookkeeping and the drawing are
 * covered.
 */
#include "KitApplication.h"

#include "UI/KeyboardFocusFrame.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tw {
namespace {

// How many pixels of the ring's band around `control`, in the grab of
// `window`, are the highlight colour.
int ringPixels(QWidget& window, const QWidget& control) {
    const QImage shot = window.grab().toImage();
    const QColor highlight = control.palette().color(QPalette::Active, QPalette::Highlight);
    const QRect inner = QRect(control.mapTo(&window, QPoint(0, 0)), control.size());
    // The rectangle reaches 4 pixels beyond the control and includes the control itself, so
    // highlight colour inside the button would count as well.
    const QRect band = inner.adjusted(-4, -4, 4, 4);
    int count = 0;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x) {
            if (!shot.rect().contains(x, y)) continue;
            const QColor c = shot.pixelColor(x, y);
            // The three channel differences are summed, so a blended edge pixel still counts: 13
            // off in each channel gives 39, just under 40.
            if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                    std::abs(c.blue() - highlight.blue()) < 40)
                ++count;
        }
    return count;
}

TEST(KeyboardFocusFrame, TheKeyboardsFocusIsARingThatCanBeSeenOnADarkWindowAndAClickShowsNone) {
    test::kitApplication();
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    KeyboardFocusFrame frame(app);

    QWidget window;
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
    window.setPalette(dark);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(20, 20, 20, 20);
    // Gaps of 20 keep the two 4-pixel bands apart, so a ring round one button cannot be counted
    // for the other.
    layout->setSpacing(20);
    // Styled without a border, as the program's buttons are: the style marks nothing on them itself.
    auto* first = new QPushButton(QStringLiteral("First"), &window);
    auto* second = new QPushButton(QStringLiteral("Second"), &window);
    for (QPushButton* button : {first, second}) {
        button->setStyleSheet(QStringLiteral("border: none; background: #101010; color: white;"));
        button->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(button);
    }
    window.resize(200, 160);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(first, Qt::LeftButton);
    first->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(frame.framedControl(), first);
    EXPECT_EQ(ringPixels(window, *first), 0) << "a click moves the focus without marking it";

    QTest::keyClick(&window, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(frame.framedControl(), second);
    // The bound is the control's perimeter, so a line one pixel thick is not enough: a button of
    // 160 by 40 needs more than 400 matching pixels.
    EXPECT_GT(ringPixels(window, *second), 2 * (second->width() + second->height()))
        << "the ring runs all the way round the control in the highlight colour";
    EXPECT_EQ(ringPixels(window, *first), 0) << "the ring left the control the focus left";
}

} // namespace
} // namespace tw
