#include "Common/Utils/MediaImport/LogDetection/Insta360LogDetection.h"

#include "MovieBytes.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

// The trailer's profile (field 22) and model (field 2) runs.
Bytes profileRun(std::string_view name) { return concat({Bytes{0xB2, 0x01, static_cast<std::uint8_t>(name.size())}, text(name)}); }
Bytes modelRun(std::string_view name) { return concat({Bytes{0x12, static_cast<std::uint8_t>(name.size())}, text(name)}); }

TEST(Insta360Trailer, ProfileAndModelDecide) {
    struct Case {
        const char* name;
        Bytes window;
        std::optional<CurrentBaseLog> expected;
    };
    const Case cases[] = {
        {"luna ultra", concat({modelRun("Insta360 Luna Ultra"), profileRun("I_Log")}), CurrentBaseLog::lunaUltra},
        {"ace pro 2", concat({profileRun("I_Log"), Bytes(100, 0), modelRun("Insta360 Ace Pro 2")}), CurrentBaseLog::acePro2},
        {"the last profile wins", concat({profileRun("I_Log"), profileRun("Standard"), modelRun("Insta360 Ace Pro 2")}), {}},
        {"the last profile wins, I_Log last", concat({profileRun("Standard"), profileRun("I_Log"), modelRun("Insta360 Ace Pro 2")}),
         CurrentBaseLog::acePro2},
        {"the first model wins",
         concat({modelRun("Insta360 Ace Pro 2"), modelRun("Insta360 Luna Ultra"), profileRun("I_Log")}), CurrentBaseLog::acePro2},
        {"no model", profileRun("I_Log"), {}},
        {"other model", concat({modelRun("Insta360 X4"), profileRun("I_Log")}), {}},
        {"profile case matters", concat({modelRun("Insta360 X4"), profileRun("i_log")}), {}},
        {"profile run of 33 bytes", concat({modelRun("Insta360 Luna Ultra"), profileRun(std::string(33, 'I'))}), {}},
        {"profile holding 0x7F", concat({modelRun("Insta360 Luna Ultra"), Bytes{0xB2, 0x01, 5, 'I', '_', 'L', 0x7F, 'g'}}), {}},
        {"profile cut by the window's end", concat({modelRun("Insta360 Luna Ultra"), Bytes{0xB2, 0x01, 5, 'I', '_', 'L'}}), {}},
        {"model too short", concat({modelRun("Ins"), profileRun("I_Log")}), {}},
        {"empty", Bytes{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(insta360LogInTrailer(c.window), c.expected) << c.name;
}

TEST(Insta360Trailer, KeysAreSearchedForNotParsed) {
    // The model key doubles as the length byte of a profile key before it.
    const Bytes overlapping = concat({Bytes{0xB2, 0x01}, modelRun("Insta360 Luna Ultra"), profileRun("I_Log")});
    EXPECT_EQ(insta360LogInTrailer(overlapping), CurrentBaseLog::lunaUltra);
    // A run that is not all printable is no model; the one inside it is.
    const Bytes nested = concat({Bytes{0x12, 24}, modelRun("Insta360 Luna Ultra"), text("xxx"), profileRun("I_Log")});
    EXPECT_EQ(insta360LogInTrailer(nested), CurrentBaseLog::lunaUltra);
}

class Insta360File : public ::testing::Test {
protected:
    TemporaryDirectory folder;
    std::filesystem::path write(const Bytes& bytes) {
        const auto file = folder / "clip.insv";
        writeBytes(file, bytes);
        return file;
    }
};

TEST_F(Insta360File, ReadsTheTrailerBeforeTheMarker) {
    const Bytes trailer = concat({modelRun("Insta360 Luna Ultra"), profileRun("I_Log"), text(insta360TrailerMarker)});
    EXPECT_EQ(detectInsta360Log(write(concat({Bytes(200000, 0x12), trailer}))), CurrentBaseLog::lunaUltra);
    // A file smaller than the window is scanned whole.
    EXPECT_EQ(detectInsta360Log(write(concat({trailer, Bytes(40000, 0), trailer}))), CurrentBaseLog::lunaUltra);
    // Only the last 64 KiB count.
    EXPECT_FALSE(detectInsta360Log(write(concat({trailer, Bytes(70000, 0), text(insta360TrailerMarker)}))));
}

TEST_F(Insta360File, NoneWithoutTheMarkerOrAFile) {
    const Bytes runs = concat({modelRun("Insta360 Luna Ultra"), profileRun("I_Log")});
    EXPECT_FALSE(detectInsta360Log(write(runs)));
    EXPECT_FALSE(detectInsta360Log(write(concat({runs, text(insta360TrailerMarker.substr(1)), text("X")}))));
    EXPECT_FALSE(detectInsta360Log(write(text(insta360TrailerMarker.substr(1)))));  // 31 bytes
    EXPECT_FALSE(detectInsta360Log(write(text(insta360TrailerMarker))));          // the marker alone: no runs
    EXPECT_FALSE(detectInsta360Log(folder / "missing.insv"));
    EXPECT_FALSE(detectInsta360Log(folder.path()));
    EXPECT_FALSE(detectInsta360Log({}));
}

} // namespace
} // namespace tw::test
