#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tw {

// Keeps the desktop session from going idle (the screen blanking, an idle
// suspend) while long work runs: the desktop form of the phone's idle timer.
// It asks the session's screen saver (`org.freedesktop.ScreenSaver.Inhibit`)
// and, where no screen saver answers, logind for an "idle" inhibitor lock.
// It never takes a "sleep" or "shutdown" lock, so a suspend the user asks for
// still happens. The flag is the program's one idle timer: the last call wins.
// Where no bus can be reached it does nothing and says so through `log`.
// Safe from any thread; calls block for at most a couple of seconds.
class IdleInhibitor {
public:
    virtual ~IdleInhibitor() = default;
    virtual void setInhibited(bool inhibited) = 0;
    virtual bool isInhibited() const = 0;

    // Over the buses at these addresses; empty means the session's or the system's own bus.
    static std::shared_ptr<IdleInhibitor> dbus(std::function<void(const std::string& line)> log,
                                               std::string sessionBusAddress = {},
                                               std::string systemBusAddress = {});
};

} // namespace tw
