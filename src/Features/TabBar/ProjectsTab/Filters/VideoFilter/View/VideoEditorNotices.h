#pragma once

#include "Platform/Architecture/ObservationTracking.h"
#include "UI/MainScheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace tw {

class LogConversionNotice;

// The video editor's transient things raised by flags of its state: the
// save-preset prompt and sheet, the preset-saved toast and the two one-line
// notices. Each flag stays up until the store handles the acknowledgement this
// sends; a run in between handles it again, except where a guard stops it (the
// sheet already presented, the prompt still alive, a notice already shown).
// The screen builds the prompt and the sheet and says what to send; this
// decides when, and shows the toast and the notices itself.
class VideoEditorNotices : public QObject {
public:
    // What the block reads, each through the store's tracked accessors.
    struct Flags {
        bool showsSavePresetPrompt = false;
        bool showSavePresetSheet = false;
        bool showPresetSavedToast = false;
        bool showsLogConversionNotice = false;
        bool showsStabilizationTrimNotice = false;
    };
    enum class Acknowledgement { presetSavedToast, logConversionNotice, stabilizationTrimNotice };
    struct Screen {
        std::function<Flags()> read;
        std::function<void(Acknowledgement)> send;
        // Refreshes the save-preset control; reads what it shows.
        std::function<void()> updateSavePresetButtonState;
        // Builds and presents the prompt, whose buttons send the screen's
        // accept and decline; returns it, held weakly here until it is gone.
        std::function<QWidget*()> presentSavePresetPrompt;
        std::function<void()> presentSavePresetSheet;
        // The view the toast shows in (the screen's own) and the notice's host
        // (the window); the navigation bar and the back button place the notice.
        std::function<QWidget*()> toastHost;
        std::function<QWidget*()> noticeHost;
        std::function<QWidget*()> navigationBar;
        std::function<QWidget*()> backButton;
    };
    static constexpr double toastSeconds = 2.5;
    static constexpr auto toastAcknowledgementDelay = std::chrono::milliseconds(500);
    // Below the top safe area when nothing marks the bar's height.
    static constexpr double fallbackNoticeOffset = 22;

    VideoEditorNotices(QObject* owner, Screen screen, std::shared_ptr<MainScheduler> scheduler = MainScheduler::shared());

    // Between appearing and disappearing; an appearance shows a pending log notice.
    void setOnScreen(bool onScreen);
    void cancel();

    // One notice line at a time: a text that arrives while one is shown is dropped.
    void showNotice(const QString& text);

    bool isPresetSheetPresented() const { return isPresetSheetPresented_; }
    bool isLogNoticePending() const { return logNoticePending_; }
    const LogConversionNotice* notice() const { return logNotice_.data(); }
    // The prompt while it is up, else null.
    QWidget* savePresetPrompt() const { return savePresetPrompt_.data(); }

private:
    void observe();
    void run(const Flags& flags);
    void presentPresetSavedToast();
    void acknowledgeSoon(Acknowledgement acknowledgement);

    Screen screen_;
    std::shared_ptr<MainScheduler> scheduler_;
    ObservationSubscription subscription_;
    bool observing_ = true;
    bool isOnScreen_ = false;
    bool isPresetSheetPresented_ = false;
    bool logNoticePending_ = false;
    QPointer<QWidget> savePresetPrompt_;
    QPointer<LogConversionNotice> logNotice_;
};

} // namespace tw
