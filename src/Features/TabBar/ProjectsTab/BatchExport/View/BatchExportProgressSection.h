#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSection.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tw {

class BatchExportProgressRow;
class BatchProgressBar;
class CapsuleButton;
class MainButton;

// The sheet once the run was asked for: the status line with the overall
// percentage and bar, a note while paused, one row per included item, and
// the controls of the phase: Stop while running or paused; Continue and Done
// after a stop; Done and, when something failed, Retry at the end.
class BatchExportProgressSection : public QWidget {
public:
    static constexpr int maximumListHeight = 320;

    // `done` runs the sheet's own dismissal.
    BatchExportProgressSection(BatchExportSend send, std::function<void()> done, QWidget* parent = nullptr);

    void render(const BatchExportState& state);

    QLabel* statusText() const { return statusText_; }
    QLabel* percent() const { return percent_; }
    BatchProgressBar* overallBar() const { return overallBar_; }
    QLabel* pausedNote() const { return pausedNote_; }
    QScrollArea* list() const { return list_; }
    const std::vector<BatchExportProgressRow*>& rows() const { return rows_; }
    CapsuleButton* stopButton() const { return stop_; }
    QLabel* finishedNote() const { return finishedNote_; }
    MainButton* continueButton() const { return continue_; }
    CapsuleButton* stoppedDoneButton() const { return stoppedDone_; }
    MainButton* finishedDoneButton() const { return finishedDone_; }
    QAbstractButton* retryButton() const { return retry_; }

private:
    QWidget* buildHeader();
    QWidget* buildControls();
    void renderRows(const BatchExportState& state);
    void renderControls(const BatchExportState& state);

    BatchExportSend send_;
    std::function<void()> done_;
    QLabel* statusText_ = nullptr;
    QLabel* percent_ = nullptr;
    BatchProgressBar* overallBar_ = nullptr;
    QLabel* pausedNote_ = nullptr;
    QScrollArea* list_ = nullptr;
    QWidget* listContent_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    std::vector<UUID> rowIDs_;
    std::vector<BatchExportProgressRow*> rows_;
    QWidget* runningControls_ = nullptr;
    QWidget* stoppedControls_ = nullptr;
    QWidget* finishedControls_ = nullptr;
    CapsuleButton* stop_ = nullptr;
    QLabel* finishedNote_ = nullptr;
    MainButton* continue_ = nullptr;
    CapsuleButton* stoppedDone_ = nullptr;
    MainButton* finishedDone_ = nullptr;
    QAbstractButton* retry_ = nullptr;
};

} // namespace tw
