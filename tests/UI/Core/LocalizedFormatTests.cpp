/*
 * Runs format strings through formatLocalized and compares the exact text, covering plain and
 * numbered placeholders, missing arguments and directives it must leave alone.
 */
#include "UI/Core/LocalizedFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

struct FormatCase {
    const char* format;
    // These are views, so the text must outlive the case; the literals used here do.
    std::vector<std::string_view> arguments;
    const char* expected;
};

TEST(LocalizedFormatTest, FillsOnlyTheArgumentsTheCallerGave) {
    // A numbered placeholder does not advance the plain ones: in "%1$@, then %@" the plain one
    // still takes the first argument, "a". Inserted text is not scanned again, so an argument "%%"
    // stays as two signs.
    const std::vector<FormatCase> cases{
        {"Export All %@ Photos", {"12"}, "Export All 12 Photos"},
        {"%@ of %@", {"3", "10"}, "3 of 10"},
        {"%2$@ von %1$@", {"10", "3"}, "3 von 10"},
        {"%1$@ and again %1$@", {"x"}, "x and again x"},
        {"%1$@, then %@", {"a", "b"}, "a, then a"},
        {"100%% sure", {}, "100% sure"},
        // A translation asking for more than there is shows its placeholder instead.
        {"%@ and %@", {"one"}, "one and %@"},
        {"%3$@ items", {"a", "b"}, "%3$@ items"},
        {"%@", {}, "%@"},
        // printf directives are not ours to interpret.
        {"%d files %s %n", {"x"}, "%d files %s %n"},
        {"trailing %", {"x"}, "trailing %"},
        {"%0$@ %$@ %12345678901$@", {"x"}, "%0$@ %$@ %12345678901$@"},
        {"no placeholders", {"unused"}, "no placeholders"},
        {"%@ takes text as is: %@", {"%1$@", "%%"}, "%1$@ takes text as is: %%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatLocalized(c.format, c.arguments), c.expected) << "format \"" << c.format << "\"";
}

} // namespace
} // namespace tw
