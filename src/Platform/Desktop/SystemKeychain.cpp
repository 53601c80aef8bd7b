#include "Platform/Desktop/SystemKeychain.h"

#include "Platform/Desktop/FallbackKeychain.h"
#include "Platform/Desktop/FileKeychain.h"
#include "Platform/Foundation/AppPaths.h"
#include "Platform/Foundation/Bundle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <mutex>

namespace tw {

namespace {

// Long enough for the user to type the password of a locked keyring.
constexpr int kKeyringTimeoutMilliseconds = 60'000;

KeychainError keychainError(QKeychain::Error error) {
    switch (error) {
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied: return KeychainError::accessDenied;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return KeychainError::unavailable;
    default: return KeychainError::failed;
    }
}

class DesktopKeyring final : public KeychainStorage {
public:
    explicit DesktopKeyring(std::string service) : service_(QString::fromStdString(service)) {}

    std::expected<std::optional<std::string>, KeychainError> string(std::string_view key) override {
        std::optional<std::string> text;
        auto outcome = run<QKeychain::ReadPasswordJob>(key, [](QKeychain::ReadPasswordJob&) {},
                                                       [&text](QKeychain::ReadPasswordJob& job) {
                                                           text = job.textData().toStdString();
                                                       });
        if (!outcome && outcome.error() == QKeychain::EntryNotFound) return std::optional<std::string>{};
        if (!outcome) return std::unexpected(keychainError(outcome.error()));
        return text;
    }

    std::expected<void, KeychainError> set(std::string_view value, std::string_view key) override {
        const QString text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
        auto outcome = run<QKeychain::WritePasswordJob>(
            key, [&text](QKeychain::WritePasswordJob& job) { job.setTextData(text); }, [](QKeychain::WritePasswordJob&) {});
        if (!outcome) return std::unexpected(keychainError(outcome.error()));
        return {};
    }

    std::expected<void, KeychainError> remove(std::string_view key) override {
        auto outcome = run<QKeychain::DeletePasswordJob>(key, [](QKeychain::DeletePasswordJob&) {},
                                                         [](QKeychain::DeletePasswordJob&) {});
        if (!outcome && outcome.error() != QKeychain::EntryNotFound) return std::unexpected(keychainError(outcome.error()));
        return {};
    }

private:
    // Starts the job and waits for it in a local event loop. The job deletes
    // itself when it finishes, also after a time-out left it behind.
    template <class Job, class Prepare, class Finish>
    std::expected<void, QKeychain::Error> run(std::string_view key, Prepare prepare, Finish finish) {
        if (QCoreApplication::instance() == nullptr) return std::unexpected(QKeychain::NoBackendAvailable);
        std::lock_guard lock(mutex_);
        auto* job = new Job(service_);
        job->setAutoDelete(true);
        job->setInsecureFallback(false);
        job->setKey(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        prepare(*job);
        QEventLoop loop;
        std::optional<QKeychain::Error> result;
        QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
            result = job->error();
            if (*result == QKeychain::NoError) finish(*job);
            loop.quit();
        });
        QTimer::singleShot(kKeyringTimeoutMilliseconds, &loop, &QEventLoop::quit);
        job->start();
        // A job may finish inside start(); a quit before exec() would not count.
        if (!result) loop.exec();
        if (!result) return std::unexpected(QKeychain::NoBackendAvailable);
        if (*result != QKeychain::NoError) return std::unexpected(*result);
        return {};
    }

    QString service_;
    std::mutex mutex_;
};

} // namespace

std::shared_ptr<KeychainStorage> makeDesktopKeyring(std::string service) {
    return std::make_shared<DesktopKeyring>(std::move(service));
}

std::filesystem::path fallbackKeychainFile() {
    return AppPaths::shared().applicationSupport() / "Keychain" / "Keychain.json";
}

std::shared_ptr<KeychainStorage> systemKeychain() {
    static const std::shared_ptr<KeychainStorage> keychain = [] {
        const std::string service = Bundle::main().infoString("CFBundleIdentifier").value_or("Tintwell");
        return std::make_shared<FallbackKeychain>(makeDesktopKeyring(service),
                                                  std::make_shared<FileKeychain>(fallbackKeychainFile()));
    }();
    return keychain;
}

} // namespace tw
