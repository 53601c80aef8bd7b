#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw {

// What one of the projects screen's alerts or confirmation dialogs shows and
// does. `closed` runs after every close the user makes (a button or Escape),
// after the chosen button's action, the way a presentation writes back that
// it went away.
struct ProjectsAlertContent {
    enum class Role { plain, cancel, destructive };
    struct Button {
        std::string title;
        Role role = Role::plain;
        std::function<void()> action;
    };
    struct TextField {
        std::string placeholder;
        std::string text;
        std::function<void(const std::string&)> edited;
    };

    std::string title;
    std::string message;
    std::vector<Button> buttons;
    std::optional<TextField> textField;
    std::function<void()> closed;
    bool isConfirmationDialog = false;
};

// A window-modal alert with a title, a message, an optional text field and a
// row of buttons; Escape chooses the cancel button when there is one, Return
// the default button.
class ProjectsAlertDialog : public QDialog {
public:
    ProjectsAlertDialog(ProjectsAlertContent content, QWidget* parent);

    // Texts re-read while the alert is up.
    void setTexts(const std::string& title, const std::string& message);

    QString titleText() const;
    QString messageText() const;
    std::vector<QPushButton*> buttons() const { return buttons_; }
    // The button with this title, or null.
    QPushButton* button(const std::string& title) const;
    QLineEdit* textField() const { return field_; }
    // The button Return chooses: the last plain one, else the cancel button; null with neither.
    QPushButton* defaultButton() const;
    bool isConfirmationDialog() const { return content_.isConfirmationDialog; }

protected:
    void reject() override;

private:
    void choose(std::size_t index);

    ProjectsAlertContent content_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    QLineEdit* field_ = nullptr;
    std::vector<QPushButton*> buttons_;
    bool answered_ = false;
};

// Keeps one alert up while its condition holds: presents it when the condition
// starts, closes it without any action when the feature clears the condition,
// and after the user has answered waits for the condition to end before it
// presents again, so a late-clearing feature does not see the alert twice.
class ProjectsAlertSlot {
public:
    void update(QWidget* parent, bool presented, const std::function<ProjectsAlertContent()>& content,
                bool refreshesMessage = true);
    ProjectsAlertDialog* dialog() const { return dialog_.data(); }

private:
    QPointer<ProjectsAlertDialog> dialog_;
    bool answered_ = false;
};

} // namespace tw
