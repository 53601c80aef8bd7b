#include "UI/NavigationSaveButton.h"

#include "Platform/Foundation/Localizer.h"
#include "UI/IconButton.h"
#include "UI/KitColors.h"
#include "UI/MenuPlacement.h"
#include "UI/SystemSymbols.h"
#include "UI/Typeface.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace tw {

namespace {

QString exportTitle() { return QString::fromStdString(localized("export.options.button.export")); }

// The export symbol, 2 points up; over a 40-point circle with the older look.
IconButton* exportIcon(const PlatformTraits& traits) {
    if (traits.glassControls)
        return new IconButton(systemSymbolPixmap("square.and.arrow.up", QSize(19, 19), Qt::white), QSize(32, 32),
                              std::nullopt, QPointF(0, -2));
    return new IconButton(systemSymbolPixmap("square.and.arrow.up", QSize(19, 19), Qt::white), QSize(40, 40),
                          assetColor(AssetColor::background), QPointF(0, -2));
}

// The prominent glass capsule of a large window: symbol and title in black on
// the brand colour.
class GlassExportButton : public QAbstractButton {
public:
    GlassExportButton() {
        setText(exportTitle());
        setFont(fontNamed("ClashDisplay-SemiBold", 14));
        icon_ = systemSymbolPixmap("square.and.arrow.up", QSize(17, 17), Qt::black);
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {6 + 12 + 17 + 8 + metrics.horizontalAdvance(text()) + 6 + 12, 36};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        QPainterPath capsule;
        capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
        QColor fill = assetColor(AssetColor::main);
        if (isDown()) fill = fill.darker(115);
        painter.fillPath(capsule, fill);
        // A light rim stands in for the glass edge.
        painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
        painter.drawPath(capsule);
        const double x = 18;
        painter.drawPixmap(QPointF(x, (box.height() - 17) / 2 - 2), icon_);
        painter.setPen(Qt::black);
        painter.setFont(font());
        painter.drawText(QRectF(x + 17 + 8, 0, box.width() - x - 25, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }

private:
    QPixmap icon_;
};

QWidget* batchMenuButton(const BatchExportMenu& batch, const PlatformTraits& traits) {
    auto* button = exportIcon(traits);
    button->setAccessibleName(exportTitle());
    NavigationSaveButton::attachBatchMenu(button, batch);
    return button;
}

} // namespace

QMenu* NavigationSaveButton::attachBatchMenu(QAbstractButton* button, const BatchExportMenu& batch) {
    auto* menu = new QMenu(button);
    keepMenuInsideWindow(menu, button);
    QAction* all = menu->addAction(QIcon(systemSymbolPixmap("square.stack", QSize(16, 16), Qt::white)),
                                   QString::fromStdString(batch.exportAllTitle()));
    QAction* one = menu->addAction(QIcon(systemSymbolPixmap("square", QSize(16, 16), Qt::white)),
                                   QString::fromStdString(batch.exportThisTitle()));
    QObject::connect(all, &QAction::triggered, button, [run = batch.exportAll] {
        if (run) run();
    });
    QObject::connect(one, &QAction::triggered, button, [run = batch.exportThis] {
        if (run) run();
    });
    QObject::connect(button, &QAbstractButton::clicked, menu, [button, menu] {
        // Below the button, or above it when a button near the window's bottom would push the menu out.
        QPoint at(0, button->height());
        const QWidget* window = button->window();
        if (button->mapTo(window, QPoint(0, button->height())).y() + menu->sizeHint().height() > window->height())
            at.setY(-menu->sizeHint().height());
        menu->popup(button->mapToGlobal(at));
    });
    return menu;
}

QWidget* NavigationSaveButton::make(std::function<void()> action, std::optional<BatchExportMenu> batchMenu,
                                    bool hidesOnTablet, const PlatformTraits& traits, WindowLayoutClass layout) {
    if (traits.edgeToolbarLayout) return nullptr;
    if (hidesOnTablet && layout != WindowLayoutClass::phone) return nullptr;
    if (batchMenu) return batchMenuButton(*batchMenu, traits);
    QAbstractButton* button = nullptr;
    if (traits.glassControls && layout == WindowLayoutClass::tabletRegular) button = new GlassExportButton;
    else button = exportIcon(traits);
    button->setAccessibleName(exportTitle());
    QObject::connect(button, &QAbstractButton::clicked, button, [action = std::move(action)] {
        if (action) action();
    });
    return button;
}

} // namespace tw
