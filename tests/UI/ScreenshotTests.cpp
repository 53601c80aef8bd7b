#include "KitApplication.h"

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

constexpr double kMaxMeanDifference = 1.5;       // per channel, of 255
constexpr double kMaxDifferingFraction = 0.01;   // pixels off by more than kPixelTolerance
constexpr int kPixelTolerance = 40;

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

    auto* row = new QHBoxLayout(widget.get());
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel("CheckCircle", 28, assetColor(AssetColor::main)));
    row->addLayout(texts, 1);
    for (const char* name : {"Play", "Pause", "star"}) row->addWidget(iconLabel(name, 20, Qt::white));

    widget->setFixedSize(360, 64);
    return widget;
}

struct Difference {
    double meanPerChannel = 0;
    double differingFraction = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    double total = 0;
    long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(p[col * 4 + c] - q[col * 4 + c]);
                total += d;
                worst = std::max(worst, d);
            }
            differing += worst > kPixelTolerance;
        }
    }
    const double pixels = static_cast<double>(x.width()) * x.height();
    return {total / (pixels * 4), static_cast<double>(differing) / pixels};
}

TEST(ScreenshotTest, KitSampleMatchesTheBaseline) {
    test::kitApplication();
    ASSERT_TRUE(loadAppTypeface()) << "fonts-inter is not installed; the baseline is drawn with Inter";
    auto widget = kitSample();
    widget->show();
    const QImage shot = widget->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(shot.size(), QSize(360, 64));

    const QString baseline = QStringLiteral(TW_FIXTURES_DIR "/ui_kit_sample.png");
    if (!QFile::exists(baseline)) {
        QDir().mkpath(QStringLiteral(TW_FIXTURES_DIR));
        ASSERT_TRUE(shot.save(baseline));
        FAIL() << "No baseline existed; wrote " << baseline.toStdString()
               << " from this run. Check it by eye and commit it, then run the test again.";
    }
    const QImage expected(baseline);
    ASSERT_EQ(expected.size(), shot.size()) << "baseline " << baseline.toStdString();
    const Difference difference = compare(shot, expected);
    if (difference.meanPerChannel > kMaxMeanDifference || difference.differingFraction > kMaxDifferingFraction) {
        const QString actual = QDir::temp().filePath("ui_kit_sample.actual.png");
        shot.save(actual);
        ADD_FAILURE() << "differs from " << baseline.toStdString() << ": mean " << difference.meanPerChannel
                      << " per channel, " << difference.differingFraction * 100
                      << "% of pixels off; this run's picture is " << actual.toStdString();
    }
}

} // namespace
} // namespace tw
