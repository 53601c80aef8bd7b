#include "Platform/Desktop/ScheduledNotificationCenter.h"

#include "Platform/Desktop/NotificationRecordCoding.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/JsonWriter.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace tw {

namespace {

constexpr double secondsPerDay = 86400;

bool mayShow(NotificationAuthorizationStatus status) {
    return status == NotificationAuthorizationStatus::authorized ||
           status == NotificationAuthorizationStatus::provisional ||
           status == NotificationAuthorizationStatus::ephemeral;
}

NotificationError storageError(std::string message) {
    return {NotificationError::Code::storageFailed, std::move(message)};
}

} // namespace

ScheduledNotificationCenter::ScheduledNotificationCenter(Options options) : options_(std::move(options)) { load(); }

std::filesystem::path ScheduledNotificationCenter::scheduleFile(const AppPaths& paths) {
    return paths.applicationSupport() / "Notifications" / "pending-notifications.json";
}

std::shared_ptr<ScheduledNotificationCenter> ScheduledNotificationCenter::shared() {
    static const auto instance = std::make_shared<ScheduledNotificationCenter>(
        Options{.file = scheduleFile(AppPaths::shared()), .poster = makeDBusNotificationPoster()});
    return instance;
}

void ScheduledNotificationCenter::setAuthorizationPrompt(AuthorizationPrompt prompt) {
    std::lock_guard lock(mutex_);
    prompt_ = std::move(prompt);
}

std::vector<NotificationRequest> ScheduledNotificationCenter::pendingRequests() const {
    std::lock_guard lock(mutex_);
    std::vector<NotificationRequest> out;
    out.reserve(pending_.size());
    for (const auto& p : pending_) out.push_back(p.request);
    return out;
}

std::expected<void, NotificationError> ScheduledNotificationCenter::add(NotificationRequest request) {
    if (!request.trigger) {
        present(request);
        return {};
    }
    std::lock_guard lock(mutex_);
    const auto previous = pending_;
    std::erase_if(pending_, [&](const Pending& p) { return p.request.identifier == request.identifier; });
    pending_.push_back({std::move(request), options_.now()});
    auto saved = saveLocked();
    // A request the schedule file does not hold would vanish at the next launch: refuse it now.
    if (!saved) pending_ = previous;
    return saved;
}

void ScheduledNotificationCenter::removePendingRequests(const std::vector<std::string>& identifiers) {
    std::lock_guard lock(mutex_);
    const auto removed = std::erase_if(pending_, [&](const Pending& p) {
        return std::find(identifiers.begin(), identifiers.end(), p.request.identifier) != identifiers.end();
    });
    if (removed == 0) return;
    if (auto saved = saveLocked(); !saved)
        std::fprintf(stderr, "[tintwell] warning: %s\n", saved.error().message.c_str());
}

std::expected<bool, NotificationError>
ScheduledNotificationCenter::requestAuthorization(NotificationAuthorizationOptions options) {
    AuthorizationPrompt prompt;
    {
        std::lock_guard lock(mutex_);
        if (authorization_ != NotificationAuthorizationStatus::notDetermined) return mayShow(authorization_);
        prompt = prompt_;
    }
    if (!prompt)
        return std::unexpected(NotificationError{NotificationError::Code::promptUnavailable,
                                                 "There is no window to ask for permission to notify"});
    // Asked unlocked: the prompt waits for the user.
    auto granted = prompt(options);
    if (!granted) return granted;
    std::lock_guard lock(mutex_);
    if (authorization_ == NotificationAuthorizationStatus::notDetermined) {
        authorization_ = *granted ? NotificationAuthorizationStatus::authorized : NotificationAuthorizationStatus::denied;
        if (auto saved = saveLocked(); !saved) {
            // Not stored means asked again next time; the answer given now still holds.
            std::fprintf(stderr, "[tintwell] warning: %s\n", saved.error().message.c_str());
        }
    }
    return mayShow(authorization_);
}

NotificationAuthorizationStatus ScheduledNotificationCenter::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return authorization_;
}

void ScheduledNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

std::optional<Date> ScheduledNotificationCenter::nextFireDateLocked(const Pending& pending) const {
    if (!pending.request.trigger) return std::nullopt;
    const Date from = lastCheck_ ? std::max(*lastCheck_, pending.added) : pending.added;
    return options_.calendar.nextDate(pending.request.trigger->dateMatching, from);
}

std::optional<Date> ScheduledNotificationCenter::nextFireDate(const std::string& identifier) const {
    std::lock_guard lock(mutex_);
    for (const auto& p : pending_)
        if (p.request.identifier == identifier) return nextFireDateLocked(p);
    return std::nullopt;
}

ScheduledNotificationCenter::Delivery ScheduledNotificationCenter::deliverDue() {
    const Date now = options_.now();
    const auto limit = static_cast<double>(options_.lateDeliveryLimit.count());
    std::vector<std::pair<Date, NotificationRequest>> due;
    Delivery delivery;
    {
        std::lock_guard lock(mutex_);
        // Occurrences before this could never be shown; stepping through them is wasted work.
        const Date horizon = now.addingSeconds(-limit - 8 * secondsPerDay);
        std::vector<std::string> finished;
        for (const auto& p : pending_) {
            if (!p.request.trigger) continue;
            Date from = lastCheck_ ? std::max(*lastCheck_, p.added) : p.added;
            from = std::max(from, horizon);
            std::optional<Date> last;
            for (auto next = options_.calendar.nextDate(p.request.trigger->dateMatching, from); next && *next <= now;
                 next = options_.calendar.nextDate(p.request.trigger->dateMatching, *next))
                last = next;
            if (!last) continue;
            if (now.secondsSince(*last) <= limit) due.emplace_back(*last, p.request);
            else delivery.missed.push_back(p.request.identifier);
            if (!p.request.trigger->repeats) finished.push_back(p.request.identifier);
        }
        std::erase_if(pending_, [&](const Pending& p) {
            return std::find(finished.begin(), finished.end(), p.request.identifier) != finished.end();
        });
        lastCheck_ = now;
        if (auto saved = saveLocked(); !saved)
            std::fprintf(stderr, "[tintwell] warning: %s\n", saved.error().message.c_str());
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [when, request] : due)
        if (present(request)) delivery.delivered.push_back(request.identifier);
    return delivery;
}

bool ScheduledNotificationCenter::present(const NotificationRequest& request) {
    std::shared_ptr<UserNotificationCenterDelegate> delegate;
    NotificationAuthorizationStatus status;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
        status = authorization_;
    }
    if (!mayShow(status)) return false;
    // Every delivery happens while the program runs: without a delegate to say
    // otherwise, a notification in the foreground is not shown.
    const NotificationPresentationOptions options = delegate ? delegate->willPresent(request) : NotificationPresentationOptions{};
    if (!options.banner && !options.list) return false;
    if (!options_.poster) return false;
    auto posted = options_.poster->post(makeDesktopNotification(request.content, options.sound && request.content.sound));
    if (!posted) std::fprintf(stderr, "[tintwell] warning: notification not shown: %s\n", posted.error().message.c_str());
    return posted.has_value();
}

void ScheduledNotificationCenter::load() {
    if (options_.file.empty()) return;
    std::error_code missing;
    if (!std::filesystem::exists(options_.file, missing)) return;
    auto text = readTextFile(options_.file);
    auto schedule = text ? notification_coding::decodeSchedule(*text)
                         : std::unexpected(text.error().message);
    if (!schedule) {
        // Kept for a person to look at instead of being overwritten by the next change.
        auto aside = options_.file;
        aside += ".corrupt";
        std::error_code ignored;
        std::filesystem::rename(options_.file, aside, ignored);
        std::fprintf(stderr, "[tintwell] warning: notification schedule %s set aside: %s\n", options_.file.c_str(),
                     schedule.error().c_str());
        return;
    }
    authorization_ = schedule->authorization;
    lastCheck_ = schedule->lastCheck;
    for (auto& entry : schedule->pending) pending_.push_back({std::move(entry.request), entry.added});
}

std::expected<void, NotificationError> ScheduledNotificationCenter::saveLocked() const {
    if (options_.file.empty()) return {};
    notification_coding::Schedule schedule{.authorization = authorization_, .lastCheck = lastCheck_, .pending = {}};
    for (const auto& p : pending_) schedule.pending.push_back({p.request, p.added});
    if (auto made = createDirectories(options_.file.parent_path()); !made)
        return std::unexpected(storageError(made.error().message));
    if (auto written = writeFileAtomically(options_.file, notification_coding::encodeSchedule(schedule)); !written)
        return std::unexpected(storageError(written.error().message));
    return {};
}

} // namespace tw
