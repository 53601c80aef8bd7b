#pragma once

#include <QWidget>

#include <string>

class QLabel;

namespace tw {

// What takes the grid's place while there are no projects: the "Project"
// artwork, a title and a subtitle, centred between flexible space. It has no
// button; new projects start from the toolbar or the floating button. When
// the list is empty because the library could not be read, it says that
// instead of inviting a first project.
class ProjectsEmptyState : public QWidget {
public:
    explicit ProjectsEmptyState(QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    QLabel* subtitle() const { return subtitle_; }
    QLabel* artwork() const { return artwork_; }

    // Empty texts: the usual invitation.
    void setTexts(const std::string& title, const std::string& subtitle);

private:
    QLabel* artwork_;
    QLabel* title_;
    QLabel* subtitle_;
};

} // namespace tw
