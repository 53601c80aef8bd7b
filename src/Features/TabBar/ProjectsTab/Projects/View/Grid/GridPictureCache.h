#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

class QThreadPool;

namespace tw {

// The card pictures of stored previews, read off the main thread at the size
// the cards draw them and kept while they are among the most recently drawn.
// A card asks while it paints; a picture not read yet comes back null and the
// card is repainted once it is there. The cache holds at most `byteLimit`
// bytes of pictures, however large the library, and reads the newest requests
// first, so a fast scroll reads what is on screen now, not what it passed.
class GridPictureCache : public QObject {
public:
    static constexpr qsizetype kDefaultByteLimit = 48 * 1024 * 1024;
    // Requests waiting beyond this many are dropped, oldest first.
    static constexpr std::size_t kQueueLimit = 64;

    explicit GridPictureCache(QObject* parent = nullptr);
    ~GridPictureCache() override;

    // The one the grid's cards share, living as long as the application.
    static GridPictureCache& shared();

    // The picture of the preview `file` filling `pixels` (device pixels), or
    // a null image while it is being read; `requester` is repainted when it
    // arrives. A file that is rewritten is read again.
    QImage picture(const std::filesystem::path& file, QSize pixels, QWidget* requester);

    void setByteLimit(qsizetype bytes);
    qsizetype bytes() const { return bytes_; }
    std::size_t count() const { return entries_.size(); }
    // Waits until nothing is being read (tests and benchmarks).
    void waitForReads();

private:
    struct Key {
        std::string file;
        // The file's modification time and size, so a rewritten file is read again.
        long long written = 0, bytes = 0;
        int width = 0, height = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    struct Entry {
        QImage image;
        std::list<Key>::iterator recent;
    };

    void pump();
    void arrived(const Key& key, QImage image);
    void evictToLimit();
    // Repaints the cards that asked for the key, which no longer wait for it.
    void wakeWaiters(const Key& key);

    QThreadPool* readers_;
    qsizetype byteLimit_ = kDefaultByteLimit;
    qsizetype bytes_ = 0;
    std::map<Key, Entry> entries_;
    std::list<Key> recent_; // most recently drawn first
    std::deque<Key> queue_; // newest request first
    std::map<Key, std::vector<QPointer<QWidget>>> waiting_;
    int reading_ = 0;
};

} // namespace tw
