/*
 * Renders a small notice and compares it with a stored picture. Two helpers make the icon and text
 * labels, kitSample lays them out in a widget of fixed size, and the test grabs that widget and
 * hands the image to the baseline check. The application has to exist before the first widget, and
 * the typeface has to be loaded before a font is chosen.
 */
#include "KitApplication.h"
#include "ScreenshotBaseline.h"

#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace tw {
namespace {

// The label comes back without a parent, so the caller must put it in a layout or delete it.
QLabel* iconLabel(std::string_view name, int side, const QColor& tint) {
    auto* label = new QLabel;
    label->setPixmap(assetPixmap(name, QSize(side, side), tint));
    label->setFixedSize(side, side);
    return label;
}

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color) {
    auto* label = new QLabel(text);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role, so this sets the text colour and leaves the
    // background alone.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A notice in the kit's look: an asset icon, a title in the app font, a line
// naming a face directly, and a row of player icons.
std::unique_ptr<QWidget> kitSample() {
    auto widget = std::make_unique<QWidget>();
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, assetColor(AssetColor::background));
    widget->setPalette(palette);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(textLabel("Preset saved", appFont(AppFontWeight::semibold, AppFontSize::size16), Qt::white));
    texts->addWidget(textLabel("Stored in My Presets · 1.5 kB",
                               fontNamed("ClashDisplay-Regular", 12), assetColor(AssetColor::unselected)));

    // Building the row on the widget makes the widget own it, and the labels get the widget as
    // parent when they join. Those in the text column follow when that column is added below.
    auto* row = new QHBoxLayout(widget.get());
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel("CheckCircle", 28, assetColor(AssetColor::main)));
    // The stretch of 1 gives the text column the spare width: 360 less 32 of margins, 88 of icons
    // and four gaps of 12 leaves 192, which pushes the player icons to the right edge.
    row->addLayout(texts, 1);
    for (const char* name : {"Play", "Pause", "star"}) row->addWidget(iconLabel(name, 20, Qt::white));

    widget->setFixedSize(360, 64);
    return widget;
}

TEST(ScreenshotTest, KitSampleMatchesTheBaseline) {
    test::kitApplication();
    // Stopping here also keeps a picture drawn in a substitute font from being saved as a new
    // baseline.
    ASSERT_TRUE(loadAppTypeface()) << "fonts-inter is not installed; the baseline is drawn with Inter";
    auto widget = kitSample();
    widget->show();
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    // grab works in device pixels, so this holds only at a device pixel ratio of 1.
    ASSERT_EQ(shot.size(), QSize(360, 64));

    test::expectMatchesBaseline(shot, QStringLiteral("ui_kit_sample"));
}

} // namespace
} // namespace tw
