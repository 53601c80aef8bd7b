/*
 * Shows at most one file dialog over the screen and reports how it ended. setPresented opens or
 * closes it to follow the caller's flag, and finished handles the endings that come from the
 * dialog itself. Those endings run the callbacks; a close asked for through setPresented, or the
 * picker's destruction, runs none.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportPicker.h"

#include "Platform/Foundation/Localizer.h"

#include <QFile>
#include <QFileDialog>
#include <QWidget>

namespace tw {

FilesImportPicker::FilesImportPicker(QWidget& screen, Callbacks callbacks, bool nativeDialog)
    : QObject(&screen), screen_(&screen), callbacks_(std::move(callbacks)), nativeDialog_(nativeDialog) {}

// The dialog is a child of the screen and may be deleted before the picker; the QPointer is then
// null and nothing is left to do.
FilesImportPicker::~FilesImportPicker() {
    if (dialog_) {
        // Going with the screen is no answer of the user's: tell nobody.
        dialog_->disconnect(this);
        delete dialog_.data();
    }
}

QFileDialog* FilesImportPicker::dialog() const { return dialog_; }

QString FilesImportPicker::nameFilter() {
    // Qt reads the patterns from between the parentheses, separated by spaces. Both values go in
    // through one arg call, so a percent marker inside the label is not taken for a placeholder.
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromStdString(localized("projects.files_picker.filter")),
             filesImportPatterns(filesImportContentTypes()).join(QLatin1Char(' ')));
}

void FilesImportPicker::setPresented(bool presented, bool allowsMultipleSelection) {
    if (!presented) {
        if (dialog_) {
            // The feature closed it; its flag is already down.
            dialog_->disconnect(this);
            // reject() emits finished, which would report a dismissal had the dialog not been
            // disconnected first.
            dialog_->reject();
            dialog_->deleteLater();
            dialog_ = nullptr;
        }
        return;
    }
    // A repeated call while the dialog is open changes nothing, not even its single or multiple
    // choice mode.
    if (dialog_ || !screen_) return;
    dialog_ = new QFileDialog(screen_, QString::fromStdString(localized("projects.new_project.files")));
    dialog_->setOption(QFileDialog::DontUseNativeDialog, !nativeDialog_);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setFileMode(allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog_->setNameFilter(nameFilter());
    connect(dialog_, &QFileDialog::finished, this, [this](int result) { finished(result); });
    // open() returns at once; the outcome arrives later through the finished signal.
    dialog_->open();
}

void FilesImportPicker::finished(int result) {
    QPointer<QFileDialog> closing = dialog_;
    // Cleared before the callbacks run: a setPresented(false) made from onDismissed then finds
    // nothing to close, and a setPresented(true) can open a new dialog.
    dialog_ = nullptr;
    std::vector<std::filesystem::path> picked;
    if (closing && result == QDialog::Accepted)
        for (const QString& file : closing->selectedFiles())
            picked.emplace_back(QFile::encodeName(file).toStdString());
    // Deleted later because this runs inside the dialog's own signal.
    if (closing) closing->deleteLater();
    if (callbacks_.onDismissed) callbacks_.onDismissed();
    if (!picked.empty() && callbacks_.onPicked) callbacks_.onPicked(std::move(picked));
}

} // namespace tw
