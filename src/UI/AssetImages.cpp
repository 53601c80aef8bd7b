/*
 * Draws catalogue images at a wanted pixel size, scaling PNG textures and rendering other files as
 * SVG. assetPixmap works out the device pixels and leaves the drawing to assetImage, which asks
 * the PNG cache first and the SVG cache second. Both caches last for the whole run and take no
 * lock, which is why calls must stay on one thread.
 */
#include "UI/AssetImages.h"

#include "UI/Core/AssetImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <string>

namespace tw {

namespace {

// A failure is kept too, as a null entry, so a missing or broken file is tried once and not again
// during the run.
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

// Textures made at build time (the scratch overlay, the grain plate) are PNG files;
// icons are SVG.
const QImage* raster(std::string_view name) {
    static std::map<std::string, QImage, std::less<>> rasters;
    if (auto it = rasters.find(name); it != rasters.end()) return it->second.isNull() ? nullptr : &it->second;
    QImage loaded;
    if (const auto path = assetImagePath(name); path && path->extension() == ".png")
        loaded.load(QString::fromStdString(path->string()));
    // An SVG name is stored as a null image, which sends assetImage on to renderer(). A std::map
    // does not move its entries, so the pointer stays good as more names are added.
    const QImage& stored = rasters.emplace(std::string(name), std::move(loaded)).first->second;
    return stored.isNull() ? nullptr : &stored;
}

} // namespace

QImage assetImage(std::string_view name, QSize pixelSize, std::optional<QColor> tint) {
    if (pixelSize.isEmpty()) return {};
    const QImage* texture = raster(name);
    QSvgRenderer* svg = texture ? nullptr : renderer(name);
    if (svg == nullptr && texture == nullptr) return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target(QPointF(0, 0), QSizeF(pixelSize));
    if (texture) painter.drawImage(target, *texture);
    else svg->render(&painter, target);
    if (tint) {
        // SourceIn keeps the alpha already drawn and replaces the colour: a half-transparent pixel
        // under an opaque red tint becomes half-transparent red.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), *tint);
    }
    return image;
}

QPixmap assetPixmap(std::string_view name, QSize size, std::optional<QColor> tint, qreal devicePixelRatio) {
    // A size of 32 by 20 at ratio 1.5 is drawn as 48 by 30 pixels; setting the ratio afterwards
    // makes it measure 32 by 20 again in layout.
    QImage image = assetImage(name, (QSizeF(size) * devicePixelRatio).toSize(), tint);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(devicePixelRatio);
    return QPixmap::fromImage(std::move(image));
}

} // namespace tw
