#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"

#include <QWidget>

class QLabel;

namespace tw {

class BatchProgressBar;

// One included item while the batch runs: thumbnail, "Clip 3" over its output
// size (or its failure in red), and its status at the trailing edge: a small
// bar with the percentage while exporting, a symbol when done or failed, a
// word otherwise.
class BatchExportProgressRow : public QWidget {
public:
    explicit BatchExportProgressRow(QWidget* parent = nullptr);

    void render(const BatchExportState& state, const BatchExportClip& clip);

    QLabel* title() const { return title_; }
    QLabel* detail() const { return detail_; }
    QLabel* failure() const { return failure_; }
    QWidget* progressIndicator() const { return indicator_; }
    BatchProgressBar* progressBar() const { return bar_; }
    QLabel* percent() const { return percent_; }
    QLabel* symbol() const { return symbol_; }
    QLabel* statusWord() const { return word_; }

private:
    using Kind = BatchExportClip::Status::Kind;
    void renderStatus(const BatchExportClip::Status& status);

    QWidget* thumbnail_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* detail_ = nullptr;
    QLabel* failure_ = nullptr;
    QWidget* indicator_ = nullptr;
    BatchProgressBar* bar_ = nullptr;
    QLabel* percent_ = nullptr;
    QLabel* symbol_ = nullptr;
    QLabel* word_ = nullptr;
    std::optional<Kind> shownSymbol_;
};

} // namespace tw
