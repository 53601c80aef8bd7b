/*
 * Builds a modal alert from a content value and keeps it in step with a condition that the caller
 * reports again and again. Button clicks, and Escape when there is a cancel button, end in
 * choose(), where a flag lets only the first answer through. The slot's update() opens, refreshes
 * or drops the dialog, and remembers an answer until the condition ends.
 */
#include "Features/TabBar/ProjectsTab/Projects/View/ProjectsAlertDialog.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw {

namespace {

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// Translations mark line breaks with a backslash and an n.
QString displayed(const std::string& text) { return qtext(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")); }

} // namespace

ProjectsAlertDialog::ProjectsAlertDialog(ProjectsAlertContent content, QWidget* parent)
    : QDialog(parent), content_(std::move(content)) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(qtext(content_.title));
    auto* layout = new QVBoxLayout(this);
    title_ = new QLabel(displayed(content_.title), this);
    title_->setWordWrap(true);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    message_ = new QLabel(displayed(content_.message), this);
    message_->setWordWrap(true);
    // A hidden label takes no room in the layout, so an empty message leaves no gap.
    message_->setVisible(!content_.message.empty());
    layout->addWidget(title_);
    layout->addWidget(message_);
    if (content_.textField) {
        field_ = new QLineEdit(qtext(content_.textField->text), this);
        field_->setPlaceholderText(qtext(content_.textField->placeholder));
        // textEdited fires for the user's typing only, not for text set by code.
        connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (content_.textField->edited) content_.textField->edited(text.toStdString());
        });
        layout->addWidget(field_);
    }
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < content_.buttons.size(); ++i) {
        const auto& choice = content_.buttons[i];
        auto* button = new QPushButton(qtext(choice.title), this);
        // Buttons in a QDialog are auto-default otherwise, and a focused destructive one would
        // then take Return.
        button->setAutoDefault(false);
        if (choice.role == ProjectsAlertContent::Role::destructive) button->setStyleSheet("color: #FF3B30;");
        // The index is captured by value; buttons_ and content_.buttons share the same order,
        // which defaultButton() also relies on.
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        buttons_.push_back(button);
        row->addWidget(button);
    }
    layout->addLayout(row);
    if (QPushButton* preferred = defaultButton()) preferred->setDefault(true);
}

// Return takes the button a person expects: the alert's own action (its last
// plain button), else the cancel button, so Return never confirms a
// destructive choice by itself.
QPushButton* ProjectsAlertDialog::defaultButton() const {
    using Role = ProjectsAlertContent::Role;
    QPushButton* cancel = nullptr;
    QPushButton* plain = nullptr;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Role role = content_.buttons[i].role;
        // The last plain button wins but the first cancel button does: plain A, cancel, plain B
        // gives B, while cancel and destructive give cancel.
        if (role == Role::plain) plain = buttons_[i];
        if (role == Role::cancel && !cancel) cancel = buttons_[i];
    }
    return plain ? plain : cancel;
}

// Only the labels and the window title change; the buttons and whatever was typed in the field
// stay.
void ProjectsAlertDialog::setTexts(const std::string& title, const std::string& message) {
    title_->setText(displayed(title));
    setWindowTitle(qtext(title));
    message_->setText(displayed(message));
    message_->setVisible(!message.empty());
}

QString ProjectsAlertDialog::titleText() const { return title_->text(); }
QString ProjectsAlertDialog::messageText() const { return message_->text(); }

QPushButton* ProjectsAlertDialog::button(const std::string& title) const {
    for (auto* b : buttons_)
        if (b->text() == qtext(title)) return b;
    return nullptr;
}

// Escape and closing the window both arrive here. With a cancel button they count as pressing it,
// so its action runs too; without one, only `closed` runs.
void ProjectsAlertDialog::reject() {
    const auto cancel = std::ranges::find(content_.buttons, ProjectsAlertContent::Role::cancel,
                                          &ProjectsAlertContent::Button::role);
    if (cancel != content_.buttons.end()) {
        choose(static_cast<std::size_t>(cancel - content_.buttons.begin()));
        return;
    }
    if (answered_) return;
    answered_ = true;
    QDialog::reject();
    if (content_.closed) content_.closed();
}

void ProjectsAlertDialog::choose(std::size_t index) {
    if (answered_) return;
    // Set before the action runs, so a second click or a close triggered by the action cannot
    // answer again.
    answered_ = true;
    // Copied: the actions may lead to this dialog being deleted.
    const auto action = content_.buttons[index].action;
    const auto closed = content_.closed;
    if (action) action();
    // The result is Accepted for every button, cancel included, so it does not tell which one was
    // chosen.
    QDialog::done(QDialog::Accepted);
    if (closed) closed();
}

void ProjectsAlertSlot::update(QWidget* parent, bool presented, const std::function<ProjectsAlertContent()>& content,
                               bool refreshesMessage) {
    if (!presented) {
        // Ending the condition is what allows the next presentation.
        answered_ = false;
        if (dialog_) {
            // Hiding bypasses reject() and choose(), so neither an action nor `closed` runs.
            // Deletion is deferred because this call may come from inside the dialog's own button
            // action.
            dialog_->hide();
            dialog_->deleteLater();
            // The QPointer clears itself only once the deferred deletion happens, so it is reset
            // by hand.
            dialog_ = nullptr;
        }
        return;
    }
    if (dialog_ && !dialog_->isVisible()) {
        // Closed by the user: the answer stands until the feature clears the condition.
        dialog_->deleteLater();
        dialog_ = nullptr;
        answered_ = true;
    }
    if (answered_) return;
    if (dialog_) {
        const auto fresh = content();
        // The kept message already has real line breaks, so passing it through setTexts again does
        // not alter it.
        dialog_->setTexts(fresh.title, refreshesMessage ? fresh.message : dialog_->messageText().toStdString());
        return;
    }
    // `content` is called only while `presented` is true, so it may read values that exist only
    // then. open() returns at once instead of waiting for the answer.
    dialog_ = new ProjectsAlertDialog(content(), parent);
    dialog_->open();
}

} // namespace tw
