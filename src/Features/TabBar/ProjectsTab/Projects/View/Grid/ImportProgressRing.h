#pragma once

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ImportLoaderChoice.h"
#include "UI/MainScheduler.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace tw {

// The loader card's ring group, 76 points across: a faint track and, while the
// progress is unknown, an arc turning once a second around the import's
// symbol; once it is known, an arc from the top growing clockwise with the
// percentage in its middle.
class ImportProgressRing : public QWidget {
public:
    static constexpr int diameter = 76;

    explicit ImportProgressRing(ImportLoaderIcon icon, QWidget* parent = nullptr,
                                std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    void setIcon(ImportLoaderIcon icon);
    // None shows the spinner; a value is clamped to 0...1 when drawn.
    void setProgress(std::optional<double> progress);
    std::optional<double> progress() const { return progress_; }
    // Turns true once, when the ring is first shown, and stays so.
    bool isSpinning() const { return isSpinning_; }
    // The spinner arc's turn in degrees at the scheduler's present moment.
    double spinnerAngle() const;
    QString percentText() const;

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::shared_ptr<MainScheduler> scheduler_;
    ImportLoaderIcon icon_;
    std::optional<double> progress_;
    bool isSpinning_ = false;
    Clock::Instant spinStart_{};
    QTimer frames_;
};

} // namespace tw
