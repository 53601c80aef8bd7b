#include "UI/AssetImages.h"

#include "UI/Core/AssetImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <string>

namespace tw {

namespace {

QSvgRenderer* renderer(std::string_view name) {
    static std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> renderers;
    if (auto it = renderers.find(name); it != renderers.end()) return it->second.get();
    std::unique_ptr<QSvgRenderer> made;
    if (const auto path = assetImagePath(name)) {
        made = std::make_unique<QSvgRenderer>(QString::fromStdString(path->string()));
        if (!made->isValid()) made.reset();
    }
    return renderers.emplace(std::string(name), std::move(made)).first->second.get();
}

} // namespace

QImage assetImage(std::string_view name, QSize pixelSize, std::optional<QColor> tint) {
    QSvgRenderer* svg = renderer(name);
    if (svg == nullptr || pixelSize.isEmpty()) return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    if (tint) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    return image;
}

QPixmap assetPixmap(std::string_view name, QSize size, std::optional<QColor> tint, qreal devicePixelRatio) {
    QImage image = assetImage(name, (QSizeF(size) * devicePixelRatio).toSize(), tint);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace tw
