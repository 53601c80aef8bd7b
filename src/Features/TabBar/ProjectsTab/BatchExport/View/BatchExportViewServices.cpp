#include "Features/TabBar/ProjectsTab/BatchExport/View/BatchExportViewServices.h"

#include "Features/TabBar/ProjectsTab/WhatIsNew/AppSettingsPage.h"
#include "Platform/Desktop/URLOpener.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace tw {

BatchExportViewServices BatchExportViewServices::desktop(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    BatchExportViewServices services;
    services.presentAlert = [owner](const Alert& alert) {
        // On the heap and watched: closing the window under the alert deletes it with its parent.
        QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(alert.title),
                                                    QString::fromStdString(alert.message), QMessageBox::NoButton,
                                                    owner.data());
        QAbstractButton* settings =
            box->addButton(QString::fromStdString(alert.openSettingsTitle), QMessageBox::AcceptRole);
        QAbstractButton* cancel = box->addButton(QString::fromStdString(alert.cancelTitle), QMessageBox::RejectRole);
        box->exec();
        if (!box) return AlertChoice::closed;
        const QAbstractButton* clicked = box->clickedButton();
        delete box.data();
        if (clicked == settings) return AlertChoice::openSettings;
        if (clicked == cancel) return AlertChoice::cancel;
        return AlertChoice::closed;
    };
    services.openSettings = [] {
        // Whether a page opened changes nothing: the alert is already closed.
        if (const auto page = AppSettingsPageKey::liveValue()) (void)makeDesktopURLOpener()->open(*page);
    };
    return services;
}

} // namespace tw
