/*
 * Positions three optional items and a built-in title by hand, without a Qt layout. The setters
 * all go through replace, which swaps the widget and calls arrange; a resize calls arrange too.
 */
#include "UI/NavigationBar.h"

#include "UI/Typeface.h"

#include <QLabel>

namespace tw {

namespace {
constexpr int kSideInset = 16;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent), standardTitle_(new QLabel(this)) {
    setFixedHeight(height);
    standardTitle_->setAlignment(Qt::AlignCenter);
    standardTitle_->setFont(appFont(AppFontWeight::semibold, AppFontSize::size17));
    QPalette palette = standardTitle_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    standardTitle_->setPalette(palette);
}

void NavigationBar::replace(QWidget*& slot, QWidget* item) {
    // Setting the same widget again must stop here, or the delete below would destroy the very
    // item being set.
    if (slot == item) return;
    delete slot;
    slot = item;
    if (item) {
        item->setParent(this);
        // setParent hides a widget, so it has to be shown again.
        item->show();
    }
    arrange();
}

void NavigationBar::setLeading(QWidget* item) { replace(leading_, item); }
void NavigationBar::setTrailing(QWidget* item) { replace(trailing_, item); }
void NavigationBar::setPrincipal(QWidget* item) { replace(principal_, item); }

void NavigationBar::setStandardTitle(const QString& title) { standardTitle_->setText(title); }

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

// Sizes come from the size hints at the time of the call; an item whose hint changes later keeps
// its old rectangle until the next resize or swap.
void NavigationBar::arrange() {
    auto centredY = [this](QWidget* w) { return (height - w->sizeHint().height()) / 2; };
    if (leading_) leading_->setGeometry(QRect(QPoint(kSideInset, centredY(leading_)), leading_->sizeHint()));
    if (trailing_) {
        const QSize hint = trailing_->sizeHint();
        trailing_->setGeometry(QRect(QPoint(width() - kSideInset - hint.width(), centredY(trailing_)), hint));
    }
    // The middle half whatever the side items measure, so the title stays centred: a 400-wide bar
    // gives x 100, width 200.
    const QRect middle(width() / 4, 0, width() / 2, height);
    standardTitle_->setGeometry(middle);
    standardTitle_->setVisible(principal_ == nullptr);
    if (principal_) principal_->setGeometry(middle);
}

} // namespace tw
