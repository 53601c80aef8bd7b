#include "Features/TabBar/ProjectsTab/Export/View/ExportViewServices.h"

#include "App/Analytics/Analytics.h"
#include "UI/ShareSheet.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace tw {

namespace {

QMessageBox::ButtonRole role(ExportAlert::Role role) {
    switch (role) {
    case ExportAlert::Role::cancel: return QMessageBox::RejectRole;
    case ExportAlert::Role::destructive: return QMessageBox::DestructiveRole;
    case ExportAlert::Role::regular: break;
    }
    return QMessageBox::AcceptRole;
}

} // namespace

ExportViewServices ExportViewServices::desktop(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    ExportViewServices services;
    services.dismiss = [] {};
    services.requestReview = [] {};
    services.reportRateUs = [](bool answer) {
        Analytics::report(Analytics::rateUsTapped{answer}, {AnalyticsServiceType::firebase, AnalyticsServiceType::amplitude});
    };
    services.share = [owner](const ShareRequest& request, const std::function<void(const FilterError&)>& failed) {
        ShareSheet sheet(request.videoURL, request.image, request.metadataSourceURL, failed);
        sheet.run(ShareSheet::desktopInteraction(owner.data()));
    };
    services.presentAlert = [owner](const ExportAlert& alert) -> std::optional<ExportAlertAction> {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(alert.title), QString::fromStdString(alert.message),
                        QMessageBox::NoButton, owner.data());
        std::vector<std::pair<QAbstractButton*, ExportAlertAction>> buttons;
        for (const auto& button : alert.buttons)
            buttons.emplace_back(box.addButton(QString::fromStdString(button.title), role(button.role)), button.action);
        box.exec();
        for (const auto& [button, action] : buttons)
            if (box.clickedButton() == button) return action;
        return std::nullopt;
    };
    return services;
}

} // namespace tw
