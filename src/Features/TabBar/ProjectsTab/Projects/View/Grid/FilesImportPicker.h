#pragma once

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportContentTypes.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <vector>

class QFileDialog;
class QWidget;

namespace tw {

// The file picker of the Files import: a file dialog over the screen, open
// while the feature's isPresentedFilesPicker holds, offering only the files
// the import accepts, several at once while a batch is picked. Closing it in
// any way runs `onDismissed` (the screen clears the flag); a choice of at least
// one file then runs `onPicked` with the files in the dialog's order. A failed
// or empty choice picks nothing.
class FilesImportPicker : public QObject {
public:
    struct Callbacks {
        std::function<void(std::vector<std::filesystem::path>)> onPicked;
        std::function<void()> onDismissed;
    };

    // The desktop's own dialog unless `nativeDialog` is false (tests use Qt's).
    FilesImportPicker(QWidget& screen, Callbacks callbacks, bool nativeDialog = true);
    ~FilesImportPicker() override;

    void setPresented(bool presented, bool allowsMultipleSelection);
    QFileDialog* dialog() const;

    // The dialog's one filter: "<localised label> (<patterns>)".
    static QString nameFilter();

private:
    void finished(int result);

    QPointer<QWidget> screen_;
    Callbacks callbacks_;
    bool nativeDialog_;
    QPointer<QFileDialog> dialog_;
};

} // namespace tw
