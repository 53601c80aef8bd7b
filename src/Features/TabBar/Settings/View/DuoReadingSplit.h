#pragma once

#include "Features/TabBar/Settings/View/DuoReadingSplitCondition.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QLabel;

namespace tw {

class VerticallyCentredScrollArea;

// Two reading columns: on the leading side an icon tile, the title and an
// optional rich-text subtitle, still and vertically centred; on the trailing
// side the screen's content in a vertically centred scroll view. The columns
// meet at the system's vertical division strip, or halve the width.
class DuoReadingSplit : public QWidget {
public:
    // `icon` is drawn as a template in the "Main" colour; `content` is owned.
    DuoReadingSplit(QPixmap icon, QString title, std::optional<QString> subtitleHTML, QWidget* content,
                    std::vector<ReservedRegion> regions = {}, QWidget* parent = nullptr);

    QWidget* leadingColumn() const { return leading_; }
    VerticallyCentredScrollArea* trailingColumn() const { return trailing_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* subtitleLabel() const { return subtitle_; }
    ColumnEdges edges() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<ReservedRegion> regions_;
    QWidget* leading_;
    QLabel* title_;
    QLabel* subtitle_ = nullptr;
    VerticallyCentredScrollArea* trailing_;
};

// The 66-point tile behind a split's icon: "Main" at 18 % with the symbol in "Main".
QPixmap readingSplitIconTile(const QPixmap& templateIcon, qreal devicePixelRatio);

} // namespace tw
