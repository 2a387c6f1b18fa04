// What the command prints of a name: control characters written out, any other text as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal_text.h"

namespace ostrake::testing {
namespace {

struct PrintedCase {
    std::string text;
    std::string printed;
};

TEST(app_terminal_text, ControlCharactersAreWrittenOut) {
    const std::vector<PrintedCase> cases = {
        {"plain name", "plain name"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"two\nlines\r", "two\\nlines\\x0D"},
        {"tab\there", "tab\there"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7F"},
        // UTF-8 text stays; the C1 controls (CSI U+009B) are written as code points.
        {"été 日本 \xF0\x9F\x8E\xA5", "été 日本 \xF0\x9F\x8E\xA5"},
        {"\xC2\x9B" "31m \xC2\x85 \xC2\xA0", "\\u009B31m \\u0085 \xC2\xA0"},
        // Bytes that are not UTF-8: Latin-1, an overlong form, a surrogate, a cut sequence.
        {"caf\xE9", "caf\\xE9"},
        {"\xC0\x9B", "\\xC0\\x9B"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"cut \xE6\x97", "cut \\xE6\\x97"},
        {"\x9B", "\\x9B"},
    };
    for (const PrintedCase& printed : cases) {
        SCOPED_TRACE(printed.printed);
        EXPECT_EQ(cli::Printable(printed.text), printed.printed);
    }
    EXPECT_EQ(cli::Printable("a\tb", cli::Tab::Escaped), "a\\tb");
}

}  // namespace
}  // namespace ostrake::testing
