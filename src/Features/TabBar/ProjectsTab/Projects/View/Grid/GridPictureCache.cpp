#include "Features/TabBar/ProjectsTab/Projects/View/Grid/GridPictureCache.h"

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Foundation/ProcessHeap.h"
#include "UI/BitmapImageConversion.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace tw {

namespace {

// The file's modification time and size: equal while the file is the one read; none when it is not there.
std::optional<std::pair<long long, long long>> fileStamp(const std::filesystem::path& file) {
    // One look at the file per card painted: both come from the same stat.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    const long long nanoseconds = static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return std::pair{nanoseconds, static_cast<long long>(status.st_size)};
}

// The stored preview at the list's size, then at the pixels that fill the card (never enlarged).
QImage readCardPicture(const std::filesystem::path& file, QSize pixels) {
    const SharedImage preview = readListPreview(file);
    if (!preview || preview->width <= 0 || preview->height <= 0) return {};
    QImage image = qImage(BitmapImage{preview});
    const QSizeF source(image.width(), image.height());
    const qreal fill = std::min<qreal>(
        1, std::max(pixels.width() / source.width(), pixels.height() / source.height()));
    const QSize wanted(static_cast<int>(std::ceil(source.width() * fill)),
                       static_cast<int>(std::ceil(source.height() * fill)));
    if (wanted != image.size()) image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

GridPictureCache::GridPictureCache(QObject* parent) : QObject(parent), readers_(new QThreadPool(this)) {
    // Two readers keep a screenful coming in well under a second without
    // taking the processor from the editor a click away.
    readers_->setMaxThreadCount(2);
}

GridPictureCache::~GridPictureCache() { readers_->waitForDone(); }

GridPictureCache& GridPictureCache::shared() {
    static QPointer<GridPictureCache> cache;
    if (!cache) cache = new GridPictureCache(QCoreApplication::instance());
    return *cache;
}

QImage GridPictureCache::picture(const std::filesystem::path& file, QSize pixels, QWidget* requester) {
    if (file.empty() || pixels.isEmpty()) return {};
    const auto stamp = fileStamp(file);
    if (!stamp) return {};
    const Key key{file.string(), stamp->first, stamp->second, pixels.width(), pixels.height()};
    if (const auto found = entries_.find(key); found != entries_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        return found->second.image;
    }
    auto& waiters = waiting_[key];
    if (requester && std::ranges::none_of(waiters, [&](const QPointer<QWidget>& w) { return w.data() == requester; }))
        waiters.emplace_back(requester);
    std::erase(queue_, key);
    queue_.push_front(key);
    while (queue_.size() > kQueueLimit) {
        // Passed by long ago; a card still showing it asks again when it paints.
        const Key dropped = queue_.back();
        queue_.pop_back();
        wakeWaiters(dropped);
    }
    pump();
    return {};
}

void GridPictureCache::pump() {
    while (reading_ < readers_->maxThreadCount() && !queue_.empty()) {
        const Key key = queue_.front();
        queue_.pop_front();
        ++reading_;
        readers_->start([this, key] {
            QImage image = readCardPicture(key.file, QSize(key.width, key.height));
            QMetaObject::invokeMethod(
                this, [this, key, image = std::move(image)]() mutable { arrived(key, std::move(image)); },
                Qt::QueuedConnection);
        });
    }
}

void GridPictureCache::arrived(const Key& key, QImage image) {
    --reading_;
    if (!image.isNull() && !entries_.contains(key)) {
        recent_.push_front(key);
        bytes_ += image.sizeInBytes();
        entries_.emplace(key, Entry{std::move(image), recent_.begin()});
        evictToLimit();
    }
    wakeWaiters(key);
    pump();
    // The readers' decoding scratch, freed in their own arenas, goes back
    // once a screenful is read rather than staying for the program's life;
    // on a reader, since walking every arena takes a while.
    if (reading_ == 0 && queue_.empty()) readers_->start([] { ProcessHeap::releaseFreePages(); });
}

void GridPictureCache::wakeWaiters(const Key& key) {
    const auto found = waiting_.find(key);
    if (found == waiting_.end()) return;
    const auto widgets = std::move(found->second);
    waiting_.erase(found);
    for (const auto& widget : widgets)
        if (widget) widget->update();
}

void GridPictureCache::evictToLimit() {
    while (bytes_ > byteLimit_ && recent_.size() > 1) {
        const auto found = entries_.find(recent_.back());
        bytes_ -= found->second.image.sizeInBytes();
        entries_.erase(found);
        recent_.pop_back();
    }
}

void GridPictureCache::setByteLimit(qsizetype bytes) {
    byteLimit_ = std::max<qsizetype>(bytes, 0);
    evictToLimit();
}

void GridPictureCache::waitForReads() {
    while (reading_ > 0 || !queue_.empty()) {
        readers_->waitForDone(50);
        QCoreApplication::processEvents();
    }
}

} // namespace tw
