#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <string>

namespace tw {

// A capsule button of the selection bar: a fill, a title and how strongly the
// title is drawn (a dimmed button still takes taps).
class SelectionBarButton : public QAbstractButton {
public:
    SelectionBarButton(QColor fill, QWidget* parent);
    void setTitleOpacity(double opacity);
    double titleOpacity() const { return titleOpacity_; }
    QSize sizeHint() const override { return {160, 64}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    double titleOpacity_ = 1.0;
};

// The bar over the bottom of the projects screen in selection mode: make batch
// (when offered) and delete side by side.
class ProjectsSelectionBar : public QWidget {
public:
    // What the bar shows, worked out by the screen from the selection.
    struct Model {
        bool showsMakeBatch = false;
        bool canMakeBatch = false;
        bool overlapsBatch = false;
        // Why a batch cannot be made; empty when it can.
        std::string makeBatchHint;
        std::size_t selectedCount = 0;
        friend bool operator==(const Model&, const Model&) = default;
    };

    static constexpr double dimmedOpacity = 0.4;

    ProjectsSelectionBar(std::function<void()> makeBatch, std::function<void()> deleteSelected,
                         QWidget* parent = nullptr);

    void setModel(const Model& model);
    SelectionBarButton* makeBatchButton() const { return makeBatch_; }
    SelectionBarButton* deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SelectionBarButton* makeBatch_;
    SelectionBarButton* delete_;
};

} // namespace tw
