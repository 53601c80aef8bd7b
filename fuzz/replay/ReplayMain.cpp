// Feeds files to one fuzz target, as the fuzzing engine would, without the
// engine: every file of every folder named on the command line (and below it),
// in name order. A crash, a sanitizer report, a broken promise, an allocation
// past the limit or an input that runs past its time fails the run.
#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Generous for a debug build under the sanitizers; a reader that loops for
// ever on a few bytes is still caught.
constexpr unsigned kDefaultSecondsPerInput = 60;

char current[4096] = "";

void onTimeout(int) {
    const char prefix[] = "input ran past its time: ";
    [[maybe_unused]] auto a = ::write(2, prefix, sizeof prefix - 1);
    [[maybe_unused]] auto b = ::write(2, current, std::char_traits<char>::length(current));
    [[maybe_unused]] auto c = ::write(2, "\n", 1);
    std::_Exit(70);
}

std::vector<fs::path> inputsUnder(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_regular_file(root, ec)) return {root};
    if (!fs::exists(root, ec)) return {}; // a target without past findings has no folder of them
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) std::fprintf(stderr, "cannot list %s: %s\n", root.c_str(), ec.message().c_str());
    std::sort(files.begin(), files.end());
    return files;
}

unsigned secondsPerInput() {
    const char* value = std::getenv("TINTWELL_FUZZ_SECONDS_PER_INPUT");
    const long seconds = value ? std::strtol(value, nullptr, 10) : 0;
    return seconds > 0 ? static_cast<unsigned>(seconds) : kDefaultSecondsPerInput;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        auto found = inputsUnder(argv[i]);
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FOLDER-OR-FILE...; no input found\n", argv[0]);
        return 2;
    }
    std::signal(SIGALRM, onTimeout);
    const unsigned seconds = secondsPerInput();
    for (const fs::path& file : inputs) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 2;
        }
        std::snprintf(current, sizeof current, "%s", file.c_str());
        std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        // A copy of exactly the input's size, so a read one past the end is caught.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        ::alarm(seconds);
        LLVMFuzzerTestOneInput(exact.data(), exact.size());
        ::alarm(0);
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
