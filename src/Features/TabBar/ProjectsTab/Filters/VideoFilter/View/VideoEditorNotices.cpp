#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/View/VideoEditorNotices.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/LogConversionNotice.h"
#include "UI/ObserveOnEventLoop.h"
#include "UI/ToastView.h"

#include <QGraphicsOpacityEffect>
#include <QMetaObject>

namespace tw {

namespace {

QString text(const char* key) { return QString::fromStdString(localized(key)); }

// Shown and not faded out: a bar the user can see marks the notice's height.
bool isShowing(const QWidget* bar) {
    if (!bar || bar->isHidden()) return false;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(bar->graphicsEffect());
    return !effect || !effect->isEnabled() || effect->opacity() > 0;
}

} // namespace

VideoEditorNotices::VideoEditorNotices(QObject* owner, Screen screen, std::shared_ptr<MainScheduler> scheduler)
    : QObject(owner), screen_(std::move(screen)), scheduler_(std::move(scheduler)) {
    observe();
}

void VideoEditorNotices::observe() {
    if (!observing_) return;
    subscription_ = observeOnEventLoop(
        this,
        [this] {
            if (screen_.updateSavePresetButtonState) screen_.updateSavePresetButtonState();
            run(screen_.read());
        },
        [this] { observe(); });
}

void VideoEditorNotices::cancel() {
    observing_ = false;
    subscription_.cancel();
}

void VideoEditorNotices::run(const Flags& flags) {
    if (flags.showSavePresetSheet && !isPresetSheetPresented_) {
        isPresetSheetPresented_ = true;
        if (screen_.presentSavePresetSheet) screen_.presentSavePresetSheet();
    } else if (!flags.showSavePresetSheet) {
        // A swipe-down dismissal reaches the store by the sheet's own path.
        isPresetSheetPresented_ = false;
    }
    if (flags.showsSavePresetPrompt && !savePresetPrompt_ && screen_.presentSavePresetPrompt)
        savePresetPrompt_ = screen_.presentSavePresetPrompt();
    if (flags.showPresetSavedToast) presentPresetSavedToast();
    if (flags.showsLogConversionNotice) {
        acknowledgeSoon(Acknowledgement::logConversionNotice);
        if (isOnScreen_) showNotice(text("edit.log_converted_notice"));
        else logNoticePending_ = true;
    }
    if (flags.showsStabilizationTrimNotice) {
        acknowledgeSoon(Acknowledgement::stabilizationTrimNotice);
        showNotice(text("edit.stabilize.trim_changed"));
    }
}

void VideoEditorNotices::presentPresetSavedToast() {
    if (QWidget* host = screen_.toastHost ? screen_.toastHost() : nullptr)
        ToastView::presetSaved(scheduler_)->show(host, toastSeconds);
    // The flag drops well before the toast leaves, so a second save can raise it again.
    QPointer<VideoEditorNotices> self(this);
    scheduler_->schedule(toastAcknowledgementDelay, this, [self] {
        if (self) self->screen_.send(Acknowledgement::presetSavedToast);
    });
}

void VideoEditorNotices::acknowledgeSoon(Acknowledgement acknowledgement) {
    // After this run of the block, never inside the observation that read the flag.
    QPointer<VideoEditorNotices> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, acknowledgement] {
            if (self) self->screen_.send(acknowledgement);
        },
        Qt::QueuedConnection);
}

void VideoEditorNotices::setOnScreen(bool onScreen) {
    isOnScreen_ = onScreen;
    if (!onScreen || !logNoticePending_) return;
    logNoticePending_ = false;
    showNotice(text("edit.log_converted_notice"));
}

void VideoEditorNotices::showNotice(const QString& line) {
    if (logNotice_) return;
    QWidget* host = screen_.noticeHost ? screen_.noticeHost() : nullptr;
    if (!host) return;
    QRectF anchor;
    if (QWidget* bar = screen_.navigationBar ? screen_.navigationBar() : nullptr; isShowing(bar))
        anchor = QRectF(host->mapFromGlobal(bar->mapToGlobal(QPoint(0, 0))), QSizeF(bar->size()));
    else if (QWidget* back = screen_.backButton ? screen_.backButton() : nullptr)
        anchor = QRectF(host->mapFromGlobal(back->mapToGlobal(QPoint(0, 0))), QSizeF(back->size()));
    const double y = anchor.height() > 0 ? anchor.center().y() : host->contentsMargins().top() + fallbackNoticeOffset;
    auto* notice = new LogConversionNotice(line, PlatformTraits::desktop(), scheduler_);
    logNotice_ = notice;
    notice->show(host, y);
}

} // namespace tw
