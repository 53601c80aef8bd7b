#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <variant>

class QAbstractButton;
class QAction;
class QMenu;

namespace tw {

// What the new-project menu asks of the projects feature; each case names the
// feature's action (filesTapped travels inside its files-import action).
namespace NewProjectMenuIntents {
struct photosTapped { bool isBatch = false; };
struct filesTapped { bool isBatch = false; };
struct batchSourceClosed {};
} // namespace NewProjectMenuIntents

using NewProjectMenuIntent = std::variant<NewProjectMenuIntents::photosTapped, NewProjectMenuIntents::filesTapped,
                                          NewProjectMenuIntents::batchSourceClosed>;

// The small menu the new-project button opens, just above the button and
// centred on it: Photos and Files. The screen supplies the button with its
// own label. A choice closes the menu at once, and only once it has gone are
// `batchSourceClosed` and then the chosen entry sent, so the picker that the
// entry opens never meets the closing menu. Closing without a choice sends
// `batchSourceClosed` alone.
class NewProjectMenu : public QObject {
public:
    static constexpr int menuWidth = 250;

    NewProjectMenu(QAbstractButton& button, std::function<void(NewProjectMenuIntent)> send);
    ~NewProjectMenu() override;

    // The feature's isChoosingBatchSource: the menu opens whenever it turns true.
    void setChoosingBatchSource(bool choosing);
    void open();
    bool isOpen() const { return isOpen_; }

    QMenu* menu() const { return menu_; }
    QAction* photosEntry() const { return photos_; }
    QAction* filesEntry() const { return files_; }

private:
    void choose(NewProjectMenuIntent intent);
    void closed();

    QPointer<QAbstractButton> button_;
    std::function<void(NewProjectMenuIntent)> send_;
    QMenu* menu_;
    QAction* photos_;
    QAction* files_;
    bool isOpen_ = false;
    bool wasChoosing_ = false;
    std::optional<NewProjectMenuIntent> pending_;
};

} // namespace tw
