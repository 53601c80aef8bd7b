// The keyboard's focus ring as the window shows it on the controls that fill
// their place: a project card in the grid and a row of a settings card.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"
#include "UI/KitColors.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Of each side of `control`, the share of its length along which the band
// just outside it is drawn in the program's accent; the least of the four.
double ringCover(Driver& driver, QWidget* control) {
    const QImage shot = driver.grab(&driver.window());
    const QColor highlight = assetColor(AssetColor::main);
    const QRect box(control->mapTo(&driver.window(), QPoint(0, 0)), control->size());
    const auto ringAt = [&](int x, int y) {
        if (!shot.rect().contains(x, y)) return false;
        const QColor c = shot.pixelColor(x, y);
        return std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                   std::abs(c.blue() - highlight.blue()) < 60;
    };
    // Whether any pixel from 1 to 4 outside the edge, at this place along it, is the ring's.
    const auto outside = [&](int x, int y, int dx, int dy) {
        for (int step = 1; step <= 4; ++step)
            if (ringAt(x + dx * step, y + dy * step)) return true;
        return false;
    };
    const auto share = [](int hits, int length) { return length > 0 ? double(hits) / length : 0.0; };
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = box.left(); x <= box.right(); ++x) {
        top += outside(x, box.top(), 0, -1);
        bottom += outside(x, box.bottom(), 0, 1);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        left += outside(box.left(), y, -1, 0);
        right += outside(box.right(), y, 1, 0);
    }
    return std::min({share(top, box.width()), share(bottom, box.width()), share(left, box.height()),
                     share(right, box.height())});
}

bool focusByTab(Driver& driver, QWidget* target) {
    for (int press = 0; press < 300 && QApplication::focusWidget() != target; ++press) driver.key(Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// A project card, a settings row and the save-preset card's close button,
// which lies outside the screens' own palette: the same ring on each.
TEST(FocusRingJourney, ControlsReachedByTabShowTheWholeRingInTheAccent) {
    test::TestHome home;
    const fs::path photo = home.paths().pictures() / "Harbour.jpg";
    writePhoto(photo);
    launch([&](Driver& driver) {
        driver.reachProjects();
        driver.importFiles({photo});
        ASSERT_NE(driver.find(QStringLiteral("Export"), 30s), nullptr) << driver.shownNames();

        struct Case {
            const char* what;
            std::function<QWidget*()> reach;
            std::function<void()> leave;
        };
        const Case cases[] = {
            {"save-preset card's close button",
             [&]() -> QWidget* {
                 driver.click(driver.find(QStringLiteral("Mirage"), 60s));
                 driver.settle(800ms);
                 driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
                 QWidget* card = driver.find(QStringLiteral("Preset name"), 10s);
                 while (card && card->accessibleName() != QStringLiteral("Save Preset")) card = card->parentWidget();
                 driver.settle(600ms);
                 return card ? driver.find(QStringLiteral("Close"), card) : nullptr;
             },
             [&] {
                 driver.key(Qt::Key_Escape);
                 driver.settle(500ms);
                 driver.click(QStringLiteral("Back"));
             }},
            {"project card",
             [&]() -> QWidget* {
                 QWidget* card = nullptr;
                 driver.waitUntil([&] {
                     const auto cards = driver.projectCards();
                     return !cards.empty() && (card = driver.findPanel(cards.front(), 0ms)) != nullptr;
                 });
                 return card;
             },
             {}},
            {"settings row",
             [&] {
                 driver.click(QStringLiteral("Profile"));
                 return driver.find(QStringLiteral("Language"));
             },
             {}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QWidget* control = c.reach();
            ASSERT_NE(control, nullptr) << driver.shownNames();
            ASSERT_TRUE(focusByTab(driver, control)) << "Tab never reached it";
            driver.settle(200ms);
            EXPECT_GT(ringCover(driver, control), 0.8) << "the ring is not drawn whole around it";
            if (c.leave) c.leave();
        }
    });
}

} // namespace
} // namespace tw::journey
