#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tw::test {

// Screenshots are compared within a tolerance: fonts and antialiasing may
// differ by a little between machines, a broken layout differs by a lot.
inline constexpr double kMaxMeanDifference = 1.5;     // per channel, of 255
inline constexpr double kMaxDifferingFraction = 0.01; // pixels off by more than kPixelTolerance
inline constexpr int kPixelTolerance = 40;

struct Difference {
    double meanPerChannel = 0;
    double differingFraction = 0;
};

inline Difference compare(const QImage& a, const QImage& b) {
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

// Compares a shot with tests/fixtures/<name>.png. Without a baseline the shot
// becomes it and the test fails saying so, to be checked by eye and committed.
inline void expectMatchesBaseline(const QImage& shot, const QString& name) {
    const QString baseline = QStringLiteral(TW_FIXTURES_DIR "/") + name + QStringLiteral(".png");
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
        const QString actual = QDir::temp().filePath(name + QStringLiteral(".actual.png"));
        shot.save(actual);
        ADD_FAILURE() << "differs from " << baseline.toStdString() << ": mean " << difference.meanPerChannel
                      << " per channel, " << difference.differingFraction * 100
                      << "% of pixels off; this run's picture is " << actual.toStdString();
    }
}

} // namespace tw::test
