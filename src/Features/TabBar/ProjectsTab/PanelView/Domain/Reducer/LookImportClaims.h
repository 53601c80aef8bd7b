#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tw {

// The look names being imported right now, across every editor of the run.
// Two imports of one name would copy over each other's file in the Imported
// folder, so the second is refused while the first holds its claim.
class LookImportClaims {
public:
    // Held for one import; the name is free again when it goes.
    class Claim {
    public:
        Claim(Claim&& other) noexcept : name_(std::move(other.name_)) { other.name_.reset(); }
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        ~Claim();

    private:
        friend class LookImportClaims;
        explicit Claim(std::string name) : name_(std::move(name)) {}
        std::optional<std::string> name_;
    };

    // None while another import holds the name.
    static std::optional<Claim> claim(const std::string& name);

private:
    static std::mutex& mutex();
    static std::set<std::string>& names();
};

} // namespace tw
