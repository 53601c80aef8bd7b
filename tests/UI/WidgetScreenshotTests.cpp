/*
 * Draws the kit's widgets in fixed states and compares each picture with its baseline. A test
 * makes a canvas, adds widgets that take the fixture's scheduler where they animate, advances the
 * clock to a chosen moment and calls expectShot. Since that time moves only when a test advances
 * it, an animation is caught at the same point on each run. The video player test is the
 * exception: it also waits in real time for a decoded frame.
 */
#include "ClipFactory.h"
#include "KitApplication.h"
#include "KitClock.h"
#include "ScreenshotBaseline.h"

#include "Support/TemporaryDirectory.h"
#include "UI/BlurFadeTransition.h"
#include "UI/DuoEditorSideBar.h"
#include "UI/KitColors.h"
#include "UI/LoadingView.h"
#include "UI/LogConversionNotice.h"
#include "UI/LoopedVideoPlayerView.h"
#include "UI/LoopingScrollView.h"
#include "UI/MainButton.h"
#include "UI/NavigationBackButton.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationCloseButton.h"
#include "UI/NavigationSaveButton.h"
#include "UI/NavigationTitle.h"
#include "UI/SizeGuardedImageView.h"
#include "UI/StackedRectanglesLoader.h"
#include "UI/ToastView.h"
#include "UI/Typeface.h"

#include <QCoreApplication>
#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tw {
namespace {

using namespace std::chrono_literals;

// Each widget family drawn offscreen on the app's background and compared
// with its committed picture.
class WidgetScreenshotTest : public ::testing::Test {
protected:
    // The application has to exist before the font is loaded. Without Inter the suite reports it
    // here, where the cause is plain, and not only as differing pictures.
    static void SetUpTestSuite() {
        test::kitApplication();
        ASSERT_TRUE(loadAppTypeface()) << "fonts-inter is not installed; the baselines are drawn with Inter";
    }
    // The canvas is already visible when it is returned, and Qt keeps a child added to a visible
    // parent hidden until its own show, so tests must show what they add. The canvas owns its
    // children, which is why they are created with a bare new.
    std::unique_ptr<QWidget> canvas(int width, int height) {
        auto widget = std::make_unique<QWidget>();
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, assetColor(AssetColor::background));
        widget->setPalette(palette);
        widget->setFixedSize(width, height);
        widget->show();
        return widget;
    }
    // Flushing first lets pending work settle before the picture is taken. The name is also the
    // baseline's file name, so renaming it starts a new baseline.
    static void expectShot(QWidget& widget, const char* name) {
        test::KitClock::flush();
        test::expectMatchesBaseline(widget.grab().toImage().convertToFormat(QImage::Format_RGBA8888),
                                    QString::fromLatin1(name));
    }
    test::KitClock time;
};

TEST_F(WidgetScreenshotTest, Toast) {
    auto host = canvas(390, 80);
    ToastView::presetSaved(time.scheduler)->show(host.get(), 2.5);
    // The toast's fade in lasts 300 ms, so it is fully opaque in the picture and far from its
    // dismissal at 2.5 s.
    time.advance(300ms);
    expectShot(*host, "kit_toast");
}

TEST_F(WidgetScreenshotTest, Loaders) {
    auto host = canvas(360, 200);
    auto* stack = new StackedRectanglesLoader(60, 0.8, {1.0, 0.5, 0.2}, host.get(), time.scheduler);
    stack->setGeometry(20, 20, 160, 160);
    auto* card = new LoadingView(host.get(), time.scheduler);
    card->setGeometry(200, 40, 140, 130);
    stack->show();
    card->show();
    time.advance(800ms + 800ms); // fanned, then folding from it
    // The shot is taken 1750 ms into the run. Changing one of these steps shifts the phase of the
    // animations, and the baseline then has to be redrawn.
    time.advance(150ms);
    expectShot(*host, "kit_loaders");
}

TEST_F(WidgetScreenshotTest, LogConversionNotice) {
    auto host = canvas(390, 120);
    (new LogConversionNotice("Log footage converted", PlatformTraits::desktop(), time.scheduler))->show(host.get(), 60);
    // The 60 passed to show keeps the notice up well past this moment.
    time.advance(1000ms);
    expectShot(*host, "kit_notice");
}

TEST_F(WidgetScreenshotTest, Buttons) {
    auto host = canvas(360, 150);
    auto* brand = new MainButton("Export", false, host.get(), time.scheduler);
    // 16 on each side of 328 fills the 360 wide canvas. The second button starts at 80, 8 below
    // the end of the first at 72.
    brand->setGeometry(16, 12, 328, 60);
    auto* white = new MainButton("Continue", true, host.get(), time.scheduler);
    white->setGeometry(16, 80, 328, 60);
    brand->show();
    white->show();
    // No time is advanced, so both buttons are drawn at rest.
    expectShot(*host, "kit_buttons");
}

TEST_F(WidgetScreenshotTest, NavigationBarsAndTitle) {
    auto host = canvas(420, 200);
    // The three bars sit at 0, 60 and 120 so that one picture covers the classic buttons, the
    // modern ones and the close button with a title.
    auto* classic = new NavigationBar(host.get());
    classic->setGeometry(0, 0, 420, NavigationBar::height);
    classic->setStandardTitle("Projects");
    classic->setLeading(new NavigationBackButton({}, true, PlatformTraits::classicPhone()));
    classic->setTrailing(NavigationSaveButton::make({}, std::nullopt, false, PlatformTraits::classicPhone(),
                                                    WindowLayoutClass::phone));
    // This is a changed copy, so the close button below still gets the plain desktop traits.
    PlatformTraits glass = PlatformTraits::desktop();
    glass.edgeToolbarLayout = false;
    auto* modern = new NavigationBar(host.get());
    modern->setGeometry(0, 60, 420, NavigationBar::height);
    modern->setLeading(new NavigationBackButton({}, true, glass));
    modern->setTrailing(NavigationSaveButton::make({}, std::nullopt, false, glass, WindowLayoutClass::tabletRegular));
    auto* closing = new NavigationBar(host.get());
    closing->setGeometry(0, 120, 420, NavigationBar::height);
    closing->setTrailing(new NavigationCloseButton(true, {}, PlatformTraits::desktop(), nullptr, time.scheduler));
    // This widget covers the same place as the closing bar and, being created later, lies above
    // it. A plain child widget paints no background, so the bar stays visible through it.
    auto* titled = new QWidget(host.get());
    titled->setGeometry(0, 120, 420, 80);
    (new NavigationTitle("Settings", true, TitleSpan{40, 240}, false))->attach(titled, closing);
    // The casts give the list one common type, which the loop needs to deduce it.
    for (QWidget* w : {static_cast<QWidget*>(classic), static_cast<QWidget*>(modern), static_cast<QWidget*>(closing), titled})
        w->show();
    expectShot(*host, "kit_navigation");
}

TEST_F(WidgetScreenshotTest, EditorSideBar) {
    auto host = canvas(480, DuoEditorSideBar::height);
    // The settings are given by position, so their order must follow the declaration of the type
    // they fill.
    auto* bar = new DuoEditorSideBar({true, false, true, false, {}, {}, {}, {}}, PlatformTraits::desktop(), host.get());
    bar->setGeometry(0, 0, 480, DuoEditorSideBar::height);
    bar->show();
    expectShot(*host, "kit_side_bar");
}

TEST_F(WidgetScreenshotTest, GuardedImageAndBlurFade) {
    auto host = canvas(320, 120);
    // Red rises from left to right and green from top to bottom, so a flipped or wrongly scaled
    // picture differs from the baseline, which a flat colour would hide. Dividing by 63 and 31,
    // one less than the sizes, makes the last column and row reach exactly 1.
    PixelBuffer pixels(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            float* p = pixels.pixel(x, y);
            p[0] = x / 63.0f;
            p[1] = y / 31.0f;
            p[2] = 0.5f;
            p[3] = 1;
        }
    auto* view = new SizeGuardedImageView(host.get());
    view->move(10, 10);
    view->setBounds(QSizeF(140, 100));
    view->show();
    // The new bounds must be laid out before the image arrives; otherwise the view would hold it
    // as pending.
    test::KitClock::flush();
    view->applyImage(Image::fromPixels(std::move(pixels), true));

    auto* label = new QLabel("Blur", host.get());
    label->setFont(appFont(AppFontWeight::bold, AppFontSize::size42));
    label->setStyleSheet("color: white");
    // The label starts at 170, 20 past the image's right edge at 150, so the blurred text and the
    // image can be told apart.
    label->setGeometry(170, 20, 140, 80);
    label->show();
    // The transition runs for 0.4 s from a blur of 10, which puts the 200 ms step below at its
    // midpoint.
    BlurFadeTransition{10}.insert(label, time.scheduler, 0.4);
    time.advance(200ms); // half way: blurred by 5, half transparent
    expectShot(*host, "kit_image_and_blur");
}

TEST_F(WidgetScreenshotTest, LoopingStrip) {
    auto host = canvas(390, 80);
    auto* strip = new LoopingScrollView(
        100, 10, 3, 0, {},
        [](int index) {
            // The index counts from 0 and the text from 1, so index 0 reads Look 1. Each call
            // makes a new label without a parent, which the strip then takes in.
            auto* cell = new QLabel(QString("Look %1").arg(index + 1));
            cell->setAlignment(Qt::AlignCenter);
            cell->setStyleSheet(QString("background: %1; color: black; border-radius: 12px;")
                                    .arg(assetColor(AssetColor::main).name()));
            cell->setFixedHeight(56);
            return cell;
        },
        host.get());
    strip->setGeometry(0, 0, 390, 80);
    strip->show();
    // A negative offset lies before the start of the content, where the strip has to fill the gap
    // by wrapping round.
    strip->setContentOffset(-25);
    expectShot(*host, "kit_looping_strip");
}

TEST_F(WidgetScreenshotTest, LoopedVideoPlayer) {
    // Locals are destroyed in reverse order, so the host and its player go before the reporter
    // they point to and before the folder that contains the clip. Keep this order of declaration.
    test::TemporaryDirectory folder;
    const auto clip = folder / "clip.mov";
    test::ClipSpec recipe;
    // One twenty-fifth of a second, or 40 ms, for each frame.
    recipe.frameDuration = MediaTime::make(1, 25);
    ASSERT_TRUE(test::writeClip(clip, recipe));
    CrashReporter reporter;
    auto host = canvas(320, 240);
    auto* view = new LoopedVideoPlayerView(host.get(), {time.clock, nullptr, time.scheduler, &reporter});
    view->setGeometry(host->rect());
    view->show();
    view->play(clip, false, 0, false);
    // Decoding takes real time that the test clock does not measure, so the wait is limited by the
    // steady clock: a frame that never comes fails the test after 10 s and does not hang it.
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (view->currentFrame().isNull() && std::chrono::steady_clock::now() < limit) {
        QCoreApplication::processEvents();
        // Both calls are needed in each round: events deliver what was queued for this thread, and
        // the tick lets the view take up a frame that is ready.
        view->displayTick();
    }
    ASSERT_FALSE(view->currentFrame().isNull()) << "the first frame never arrived";
    // Paused before expectShot flushes pending work, so that the picture stays on the frame just
    // found.
    view->player()->pause();
    expectShot(*host, "kit_looped_player");
}

} // namespace
} // namespace tw
