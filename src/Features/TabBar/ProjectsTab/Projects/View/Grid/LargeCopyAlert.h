#pragma once

#include "Common/Utils/MediaImport/LargeCopy.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMessageBox;
class QWidget;

namespace tw {

// The question asked before large files are copied in: the copies, whether
// they fit in the free space, and that space when known.
struct LargeCopyQuestion {
    std::vector<LargeCopy> copies;
    bool fitsInStorage = true;
    std::optional<std::int64_t> availableStorage;
    friend bool operator==(const LargeCopyQuestion&, const LargeCopyQuestion&) = default;
};

struct LargeCopyAlertButton {
    std::string title;
    bool isCancel = false;
    bool confirms = false; // Copy; every other button declines
    friend bool operator==(const LargeCopyAlertButton&, const LargeCopyAlertButton&) = default;
};

struct LargeCopyAlertTexts {
    std::string title;
    std::string message;
    std::vector<LargeCopyAlertButton> buttons;
};

// The alert's title, message and buttons; an empty title and no buttons
// without a question (while the alert closes).
LargeCopyAlertTexts largeCopyAlertTexts(const std::optional<LargeCopyQuestion>& question);

// Byte counts as the desktop's file managers write them, in decimal units:
// "Zero KB", "1 byte", "999 bytes", "1 KB", "1.5 MB", "6 GB", "6.01 GB".
std::string fileStyleByteCount(std::int64_t bytes);

// The alert itself, over the screen, up while the feature holds a question.
// Its buttons run `onAnswer` (true for Copy); it goes only when the feature
// clears the question, never by itself.
class LargeCopyAlert : public QObject {
public:
    LargeCopyAlert(QWidget& screen, std::function<void(bool copy)> onAnswer);
    ~LargeCopyAlert() override;

    void setQuestion(const std::optional<LargeCopyQuestion>& question);
    QMessageBox* box() const;

private:
    QPointer<QWidget> screen_;
    std::function<void(bool)> onAnswer_;
    QPointer<QMessageBox> box_;
    std::optional<LargeCopyQuestion> shown_;
};

} // namespace tw
