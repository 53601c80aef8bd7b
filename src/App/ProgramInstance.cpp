/*
 * Decides by a lock file which process owns a data folder, and carries a later process's arguments
 * to the owner. The owner's path is claim, which locks and then listens, and accept, which answers
 * connections from the event loop. The other process calls handOver, which blocks without an event
 * loop and reconnects until an answer byte arrives or the time runs out. Both sides derive the
 * socket name from the same folder and share one message format: a tag, then a string list.
 */
#include "App/ProgramInstance.h"

#include "Platform/Services/Logger.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {

// Opens every hand-over, so a stray client of the socket is told apart.
constexpr quint32 kHandOverTag = 0x54574831;
constexpr char kTaken = '1';

// The stream version is pinned here and in accept, so both processes encode alike even when they
// run with different Qt releases.
QByteArray handOverMessage(const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kHandOverTag << list;
    return message;
}

} // namespace

ProgramInstance::ProgramInstance(const QString& lockFile) : lock_(lockFile) {
    // However long the program runs, its lock stays its own; only a holder that
    // is no longer running leaves a stale lock.
    lock_.setStaleLockTime(0);
}

ProgramInstance::~ProgramInstance() {
    // Closing removes the socket file, so it comes before the unlock: the other way round, a new
    // holder could already be listening at that path and lose its socket.
    server_.close();
    if (lock_.isLocked()) lock_.unlock();
}

QString ProgramInstance::lockFile(const AppPaths& paths) {
    return QString::fromStdString((paths.applicationSupport() / "Tintwell.lock").string());
}

QString ProgramInstance::serverName(const AppPaths& paths) {
    std::error_code error;
    // Resolving links gives one folder the same name however its path is spelled, even if its last
    // parts do not exist yet.
    fs::path data = fs::weakly_canonical(paths.applicationSupport(), error);
    if (error) data = paths.applicationSupport();
    // Sixteen hex digits stand for the whole path, because a local socket's path may only be about
    // a hundred bytes long.
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(data.string()), QCryptographicHash::Sha256).toHex().left(16);
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::tempPath();
    return folder + QStringLiteral("/tintwell-") + QString::fromLatin1(digest) + QStringLiteral(".socket");
}

std::unique_ptr<ProgramInstance> ProgramInstance::claim(const AppPaths& paths) {
    if (auto made = paths.ensureFolder(AppFolder::applicationSupport); !made)
        Logger::shared().warning("The data folder cannot be made: " + made.error().message);
    std::unique_ptr<ProgramInstance> instance(new ProgramInstance(lockFile(paths)));
    // Zero means no waiting. Only a lock held elsewhere yields null; other errors return an
    // instance that neither holds the lock nor listens.
    if (!instance->lock_.tryLock(0)) {
        if (instance->lock_.error() == QLockFile::LockFailedError) return nullptr;
        // Without a writable data folder no store opens either; the program says so where it fails.
        Logger::shared().warning("The data folder cannot be locked; another Tintwell over it would go unnoticed");
        return instance;
    }
    const QString name = serverName(paths);
    // The lock is ours, so a socket left there belongs to a program that died.
    QLocalServer::removeServer(name);
    instance->server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!instance->server_.listen(name))
        Logger::shared().warning("Files opened with a second Tintwell cannot reach this one: " +
                                 instance->server_.errorString().toStdString());
    // The raw pointer stays valid when the unique_ptr is moved, and the connection ends with the
    // server, a member of the same object.
    ProgramInstance* self = instance.get();
    QObject::connect(&instance->server_, &QLocalServer::newConnection, &instance->server_, [self] { self->accept(); });
    return instance;
}

void ProgramInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            QDataStream in(socket);
            in.setVersion(QDataStream::Qt_6_0);
            // A message may arrive in pieces; a failed commit puts the bytes read back, so the
            // next readyRead decodes from the tag again.
            in.startTransaction();
            quint32 tag = 0;
            QStringList list;
            in >> tag >> list;
            // Not all of it has arrived yet: the next read starts over.
            if (!in.commitTransaction()) return;
            if (tag != kHandOverTag) {
                socket->abort();
                return;
            }
            std::vector<std::string> arguments;
            for (const QString& argument : list) arguments.push_back(argument.toStdString());
            // The handler returns before the answer is written, so the sender's true means it has
            // run.
            if (handOver_) handOver_(std::move(arguments));
            socket->write(&kTaken, 1);
            socket->flush();
            // Pending bytes are still sent before the disconnect, whose signal then deletes the
            // socket.
            socket->disconnectFromServer();
        });
    }
}

bool ProgramInstance::handOver(const AppPaths& paths, const std::vector<std::string>& arguments,
                               std::chrono::milliseconds timeout) {
    const QString name = serverName(paths);
    const QByteArray message = handOverMessage(arguments);
    QElapsedTimer clock;
    clock.start();
    // Never below 1, since Qt takes -1 as waiting without limit: with a timeout of 10000, 9990
    // elapsed leaves 10, and 10005 gives 1.
    const auto remaining = [&] { return static_cast<int>(std::max<qint64>(timeout.count() - clock.elapsed(), 1)); };
    // The holder may have taken the lock a moment ago and not listen yet.
    while (clock.elapsed() < timeout.count()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(remaining())) {
            socket.write(message);
            socket.flush();
            while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
                   socket.waitForReadyRead(remaining())) {
            }
            char answer = 0;
            if (socket.bytesAvailable() >= 1 && socket.read(&answer, 1) == 1) return answer == kTaken;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace tw
