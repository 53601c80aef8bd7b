#pragma once

#include <QWidget>

#include <functional>
#include <string>

class QToolButton;

namespace tw {

class BatchGridShade;

// The bar of the grid's select mode: paste, own or linked look, export and
// remove, acting on the picked items. It knows nothing of batches; the grid
// tells it what is possible and receives its taps.
class BatchGridActionBar : public QWidget {
public:
    explicit BatchGridActionBar(QWidget* parent = nullptr);

    std::function<void()> onPaste;
    std::function<void()> onOwnLook;
    std::function<void()> onExport;
    std::function<void()> onRemove;

    using QWidget::update;
    void update(bool hasSelection, bool canPaste, bool showsOwnLook, const std::string& ownLookTitle);

    QToolButton* pasteButton() const { return pasteButton_; }
    QToolButton* ownLookButton() const { return ownLookButton_; }
    QToolButton* exportButton() const { return exportButton_; }
    QToolButton* removeButton() const { return removeButton_; }
    // The drawn opacity of a button: 1 when it can be used, dimmed when not.
    static double alphaOf(const QToolButton* button);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const std::string& title, const char* symbol,
                            std::function<void()> BatchGridActionBar::* action);
    void layoutSubviews();

    BatchGridShade* rule_;
    QToolButton* pasteButton_;
    QToolButton* ownLookButton_;
    QToolButton* exportButton_;
    QToolButton* removeButton_;
};

} // namespace tw
