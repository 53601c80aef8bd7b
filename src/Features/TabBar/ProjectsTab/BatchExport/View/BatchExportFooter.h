#pragma once

#include "Features/TabBar/ProjectsTab/BatchExport/Domain/BatchExportState.h"
#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportSection.h"

#include <QWidget>

class QLabel;

namespace tw {

class MainButton;

// The end of the options: the missing-look note (only when some look is
// gone), the count and size row, the free-space note (its row always keeps
// its place) and the export button, disabled without items or without room
// for the largest one.
class BatchExportFooter : public QWidget {
public:
    static constexpr double disabledOpacity = 0.45;

    BatchExportFooter(BatchExportSend send, QWidget* parent = nullptr);

    void render(const BatchExportState& state);

    QLabel* missingLookNote() const { return missingLookNote_; }
    QLabel* countText() const { return countText_; }
    QLabel* sizeText() const { return sizeText_; }
    QLabel* freeSpaceNote() const { return freeSpaceNote_; }
    MainButton* exportButton() const { return exportButton_; }
    double exportButtonOpacity() const;

private:
    BatchExportSend send_;
    QLabel* missingLookNote_ = nullptr;
    QLabel* countText_ = nullptr;
    QLabel* sizeText_ = nullptr;
    QLabel* freeSpaceNote_ = nullptr;
    MainButton* exportButton_ = nullptr;
};

} // namespace tw
