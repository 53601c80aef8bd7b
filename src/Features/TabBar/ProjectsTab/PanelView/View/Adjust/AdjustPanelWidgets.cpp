#include "Features/TabBar/ProjectsTab/PanelView/View/Adjust/AdjustPanelWidgets.h"

#include "UI/AssetImages.h"
#include "UI/KitColors.h"
#include "UI/Typeface.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

namespace tw {

QLabel* makePanelLabel(const QString& text, const char* face, double size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(fontNamed(face, size));
    setTextColor(label, Qt::white);
    return label;
}

QScrollArea* makeHorizontalScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    return scroll;
}

QToolButton* makeSourceButton(QWidget* parent, const char* face, Qt::LayoutDirection direction) {
    auto* button = new QToolButton(parent);
    button->setFont(fontNamed(face, 16));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setLayoutDirection(direction);
    button->setIcon(QIcon(assetPixmap("ic_chevron", QSize(12, 12), QColor(Qt::white), 2.0)));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; background: transparent; "
                                         "padding-right: 14px; }"
                                         "QToolButton::menu-indicator { image: none; width: 0; }"));
    return button;
}

void fillBackground(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

QColor unselectedColor(double alpha) {
    QColor color = assetColor(AssetColor::unselected);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace tw
