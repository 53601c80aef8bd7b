#include "App/DI/QtAudioSink.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <vector>

namespace tw {

namespace {

using namespace std::chrono_literals;

// Sound queued ahead of the device, and what the device itself buffers: short,
// since the picture does not wait for the sound and both add to its delay.
constexpr auto kQueued = 40ms;
constexpr auto kDeviceBuffer = 60ms;
constexpr auto kFeedInterval = 10ms;

std::size_t bytesFor(std::chrono::milliseconds span, const AudioFormat& format, std::size_t frameBytes) {
    return static_cast<std::size_t>(format.sampleRate) * static_cast<std::size_t>(span.count()) / 1000 * frameBytes;
}

QAudioFormat qtFormat(const AudioFormat& format) {
    QAudioFormat out;
    out.setSampleRate(format.sampleRate);
    out.setChannelCount(format.channelCount);
    out.setSampleFormat(format.sampleFormat == AudioSampleFormat::float32 ? QAudioFormat::Float : QAudioFormat::Int16);
    return out;
}

} // namespace

// The device's side, on the sink's own thread: Qt's sink and the timer that feeds it.
class QtAudioSink::Device final : public QObject {
public:
    // The timer is the device's child, so it moves to the sink's thread with it.
    explicit Device(SoundQueue& queue) : queue_(queue), feed_(this) {
        feed_.setTimerType(Qt::PreciseTimer);
        feed_.setInterval(kFeedInterval);
        connect(&feed_, &QTimer::timeout, this, [this] { feed(); });
    }

    bool open(const AudioFormat& format) {
        close();
        const QAudioDevice output = QMediaDevices::defaultAudioOutput();
        const QAudioFormat wanted = qtFormat(format);
        if (output.isNull() || !output.isFormatSupported(wanted)) return false;
        const std::size_t frameBytes = static_cast<std::size_t>(wanted.bytesPerFrame());
        sink_ = new QAudioSink(output, wanted, this);
        sink_->setBufferSize(static_cast<qsizetype>(bytesFor(kDeviceBuffer, format, frameBytes)));
        io_ = sink_->start();
        if (!io_ || sink_->error() != QAudio::NoError) {
            close();
            return false;
        }
        if (paused_) sink_->suspend();
        queue_.reset(bytesFor(kQueued, format, frameBytes), frameBytes);
        feed_.start();
        return true;
    }

    void close() {
        feed_.stop();
        queue_.close();
        io_ = nullptr;
        delete sink_;
        sink_ = nullptr;
    }

    void setPaused(bool paused) {
        paused_ = paused;
        if (!sink_) return;
        paused ? sink_->suspend() : sink_->resume();
    }

    // What the device still held from before a seek goes too.
    void dropBuffered() {
        if (!sink_) return;
        sink_->reset();
        io_ = sink_->start();
        if (paused_) sink_->suspend();
    }

private:
    void feed() {
        if (!sink_ || !io_ || paused_) return;
        const qsizetype room = sink_->bytesFree();
        if (room <= 0) return;
        chunk_.resize(static_cast<std::size_t>(room));
        if (const std::size_t taken = queue_.pop(chunk_); taken > 0)
            io_->write(reinterpret_cast<const char*>(chunk_.data()), static_cast<qint64>(taken));
    }

    SoundQueue& queue_;
    QAudioSink* sink_ = nullptr;
    QIODevice* io_ = nullptr;
    QTimer feed_;
    std::vector<std::uint8_t> chunk_;
    bool paused_ = false;
};

QtAudioSink::QtAudioSink() : thread_(std::make_unique<QThread>()), device_(new Device(queue_)) {
    thread_->setObjectName(QStringLiteral("Sound output"));
    device_->moveToThread(thread_.get());
    thread_->start();
}

QtAudioSink::~QtAudioSink() {
    queue_.close();  // frees a write still waiting
    QMetaObject::invokeMethod(device_, [device = device_] { delete device; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

bool QtAudioSink::open(const AudioFormat& format) {
    bool opened = false;
    QMetaObject::invokeMethod(device_, [&] { opened = device_->open(format); }, Qt::BlockingQueuedConnection);
    return opened;
}

void QtAudioSink::write(const AudioSampleBuffer& samples) { queue_.push(samples.data); }

void QtAudioSink::pause() {
    QMetaObject::invokeMethod(device_, [device = device_] { device->setPaused(true); }, Qt::QueuedConnection);
}

void QtAudioSink::resume() {
    QMetaObject::invokeMethod(device_, [device = device_] { device->setPaused(false); }, Qt::QueuedConnection);
}

void QtAudioSink::flush() {
    queue_.clear();
    QMetaObject::invokeMethod(device_, [device = device_] { device->dropBuffered(); }, Qt::QueuedConnection);
}

void QtAudioSink::close() {
    queue_.close();
    QMetaObject::invokeMethod(device_, [device = device_] { device->close(); }, Qt::BlockingQueuedConnection);
}

} // namespace tw
