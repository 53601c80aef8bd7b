#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// A support mail handed to the user's mail program through a mailto link, with
// a footer that tells support which build, system, machine and user it is from.
struct FeedbackEmail {
    std::string address; // the product's mailbox for user mail (a setting)
    std::string subject; // localised by the caller
    std::string message; // opens the body; may be empty
    std::string emailForm; // the footer, with four "%@": version, system, machine, user id
    std::string userIdKey; // the user id text for the footer

    // The diagnostics that fill the footer, in footer order.
    struct Diagnostics {
        std::string appVersion;
        std::string systemVersion;
        std::string hardwareModel;
    };
    static Diagnostics currentDiagnostics();

    // `message` followed by the filled-in footer.
    std::string body(const Diagnostics& diagnostics) const;
    // "mailto:<address>?subject=...&body=..."; empty when the address cannot form one.
    std::string url(const Diagnostics& diagnostics) const;

    // Opens the mail through the `urlOpener` dependency and logs the outcome.
    // When no link can be formed the completion is not called (only
    // "Failed to create mailto URL" is logged); otherwise it gets the success flag.
    void open(const std::function<void(bool)>& completion = {}) const;
};

// Fills "%@" placeholders in order ("%%" is a literal "%"); placeholders beyond
// the arguments stay empty, surplus arguments are ignored.
std::string formatPlaceholders(std::string_view format, std::span<const std::string> arguments);

} // namespace tw
