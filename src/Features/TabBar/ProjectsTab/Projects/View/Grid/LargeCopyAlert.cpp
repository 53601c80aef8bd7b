/*
 * Asks about copying large files in a message box and passes the answer on. largeCopyAlertTexts
 * turns a question into title, message and buttons, with one form when the copies fit and another
 * when they don't. setQuestion brings the box in line with the current question: it drops the old
 * box and builds a new one where needed. A click reports through onAnswer_ and leaves the box up
 * until setQuestion is called with something else.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/LargeCopyAlert.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/Core/LocalizedFormat.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <cstdio>

namespace tw {

namespace {

std::string quotedName(const LargeCopy& copy) {
    return "\u201C" + copy.url.filename().string() + "\u201D";
}

// A single copy is named in quotes; any other number, zero included, is given as a count.
std::string nameArgument(const std::vector<LargeCopy>& copies) {
    return copies.size() == 1 ? quotedName(copies.front()) : std::to_string(copies.size());
}

std::string trimmedDecimal(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string result = text;
    // The test for a point protects whole numbers: without it 500 would lose its zeros and become
    // 5. With one, 1.50 becomes 1.5, and 2.00 loses the point as well.
    if (result.find('.') != std::string::npos) {
        while (result.back() == '0') result.pop_back();
        if (result.back() == '.') result.pop_back();
    }
    return result;
}

} // namespace

std::string fileStyleByteCount(std::int64_t bytes) {
    if (bytes == 0) return "Zero KB";
    const bool negative = bytes < 0;
    // Converted before the sign is changed, because negating the smallest 64-bit integer would
    // overflow.
    const double magnitude = negative ? -static_cast<double>(bytes) : static_cast<double>(bytes);
    const std::string sign = negative ? "-" : "";
    if (magnitude < 1000) return sign + std::to_string(static_cast<long long>(magnitude)) + (magnitude == 1 ? " byte" : " bytes");
    constexpr std::array<const char*, 5> units{"KB", "MB", "GB", "TB", "PB"};
    // Units step by 1000, not 1024. 999,600 bytes are 999.6 KB, which would round to 1000, so they
    // move up to 0.9996 and read "1 MB".
    double value = magnitude / 1000;
    std::size_t unit = 0;
    // Move up a unit once rounding would show 1000 of this one.
    while (unit + 1 < units.size() && value >= 999.5) {
        value /= 1000;
        ++unit;
    }
    // Kilobytes are whole, megabytes have one decimal and larger units two: 1,234,567,890 bytes
    // read "1.23 GB".
    const int decimals = unit == 0 ? 0 : (unit == 1 ? 1 : 2);
    return sign + trimmedDecimal(value, decimals) + " " + units[unit];
}

LargeCopyAlertTexts largeCopyAlertTexts(const std::optional<LargeCopyQuestion>& question) {
    if (!question) return {};
    const auto& copies = question->copies;
    const bool several = copies.size() >= 2;
    std::int64_t total = 0;
    for (const auto& copy : copies) total += copy.size;
    const std::string totalText = fileStyleByteCount(total);
    const std::string name = nameArgument(copies);

    LargeCopyAlertTexts texts;
    if (question->fitsInStorage) {
        texts.title = several ? localized("projects.large_copy.title_multiple") : localized("projects.large_copy.title");
        texts.message = formatLocalized(
            several ? localized("projects.large_copy.message_multiple") : localized("projects.large_copy.message"),
            {name, totalText});
        // The free space is added as a further sentence when it is known.
        if (question->availableStorage)
            texts.message += " " + formatLocalized(localized("projects.large_copy.available"),
                                                   {fileStyleByteCount(*question->availableStorage)});
        texts.buttons = {{localized("projects.large_copy.copy"), false, true},
                         {localized("common.cancel"), true, false}};
        return texts;
    }
    // An unknown amount of free space is treated as 0 here and reads "Zero KB".
    const std::string available = fileStyleByteCount(question->availableStorage.value_or(0));
    texts.title = localized("projects.large_copy.no_space_title");
    texts.message = formatLocalized(several ? localized("projects.large_copy.no_space_message_multiple")
                                            : localized("projects.large_copy.no_space_message"),
                                    {name, totalText, available});
    texts.buttons = {{localized("projects.import_failed.ok"), true, false}};
    return texts;
}

// The alert is a child of the screen, so Qt deletes it along with the screen.
LargeCopyAlert::LargeCopyAlert(QWidget& screen, std::function<void(bool copy)> onAnswer)
    : QObject(&screen), screen_(&screen), onAnswer_(std::move(onAnswer)) {}

LargeCopyAlert::~LargeCopyAlert() {
    // The box belongs to the screen, not to this object, so it must be deleted here if the alert
    // goes first.
    if (box_) delete box_.data();
}

QMessageBox* LargeCopyAlert::box() const { return box_; }

void LargeCopyAlert::setQuestion(const std::optional<LargeCopyQuestion>& question) {
    // The same question leaves an open box untouched, so repeated updates don't rebuild it. If the
    // box has gone in the meantime, it is built again.
    if (question == shown_ && (box_ || !question)) return;
    shown_ = question;
    if (box_) {
        box_->disconnect(this);
        box_->hide();
        // Deleted later because the call may come from inside a click on one of this box's own
        // buttons, when the answer clears the question; deleting at once would destroy the button
        // while its signal is still running.
        box_->deleteLater();
        box_ = nullptr;
    }
    if (!question || !screen_) return;
    const auto texts = largeCopyAlertTexts(question);
    box_ = new QMessageBox(screen_);
    box_->setWindowTitle(QString::fromStdString(texts.title));
    box_->setText(QString::fromStdString(texts.title));
    box_->setInformativeText(QString::fromStdString(texts.message));
    for (const auto& button : texts.buttons) {
        QPushButton* shown = box_->addButton(QString::fromStdString(button.title),
                                             button.isCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        // The Escape key then acts as a click on this button and so answers too.
        if (button.isCancel) box_->setEscapeButton(shown);
        // Copied because the handler outlives both the loop variable and texts.
        const bool confirms = button.confirms;
        // The box stays up: the feature's answer clears the question, which closes it.
        QObject::disconnect(shown, &QAbstractButton::clicked, nullptr, nullptr);
        // Has to come after the disconnect, which removes all of the button's clicked connections
        // and would take this one with them.
        connect(shown, &QPushButton::clicked, this, [this, confirms] {
            if (onAnswer_) onAnswer_(confirms);
        });
    }
    box_->setModal(true);
    // show returns at once, unlike exec, so the answer arrives later through onAnswer_.
    box_->show();
}

} // namespace tw
