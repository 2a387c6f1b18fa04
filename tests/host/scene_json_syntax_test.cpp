// The scene loader's JSON parser (simdjson) takes exactly the texts that the JSON grammar takes,
// as nlohmann's parser does: each value of the table, as a parameter of an object, either loads
// or is refused with a syntax error where nlohmann's parser refuses it, and nowhere else.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include <nlohmann/json.hpp>

#include "scene_files/scene_loader.h"

namespace ostrake::testing {
namespace {

struct JsonText {
    const char* label;
    std::string value;  // the text of a parameter's value, or of more of the object
};

const JsonText kTexts[] = {
    {"integer", "12"},
    {"negative zero", "-0"},
    {"real with exponent", "1.5e3"},
    {"tiny real", "1e-400"},
    {"integer beyond 64 bits", "123456789012345678901234567890"},
    {"escaped unicode", R"("caf\u00e9")"},
    {"surrogate pair", R"("\ud83d\ude00")"},
    {"utf-8 text", "\"\xC3\xA9t\xC3\xA9\""},
    {"escapes", R"("a\"b\\c\/d\b\f\n\r\t")"},
    {"nested numbers", "[[1, 2], [3, [4, 5]]]"},
    {"booleans in a list", "[true, false, true]"},
    {"leading zero", "01"},
    {"fraction without digits", "1."},
    {"fraction without a whole part", ".5"},
    {"plus sign", "+1"},
    {"exponent without digits", "2e"},
    {"two dots", "1.2.3"},
    {"hexadecimal", "0x10"},
    {"infinity", "Infinity"},
    {"not a number", "NaN"},
    {"lone surrogate", R"("\ud800")"},
    {"bad escape", R"("\x41")"},
    {"unescaped tab", "\"a\tb\""},
    {"invalid utf-8", "\"\xC3\x28\""},
    {"single quotes", "'a'"},
    {"truncated true", "tru"},
    {"truncated null", "nul"},
    {"trailing comma in a list", "[1, 2, ]"},
    {"trailing comma in a list of lists", "[[1, 2], ]"},
    {"missing comma in a list", "[1 2]"},
    {"unclosed list", "[1, 2"},
    {"comment", "1 /* one */"},
    {"trailing comma in the object", "1, "},
    {"missing colon", R"(1, "y" 2)"},
    {"key that is no string", "1, y: 2"},
};

void PrintTo(const JsonText& text, std::ostream* out) { *out << text.label; }

class host_scene_json_syntax : public ::testing::TestWithParam<JsonText> {};

TEST_P(host_scene_json_syntax, IsTakenAsTheGrammarTakesIt) {
    const std::string json = R"({"hostScene": 1, "root": {"children": [{"name": "n", "type": "null", "params": {"x": )" +
                             GetParam().value + "}}]}}";
    const bool grammatical = nlohmann::json::accept(json);
    const XSI::host::SceneLoadResult result = XSI::host::LoadSceneText(json, "a.scene.json", ".");
    // Values the grammar takes are parameters of some type (a list is not, and says so).
    if (grammatical) {
        EXPECT_TRUE(result.ok || result.error.find("root.children[0].params.x: expected") != std::string::npos) << result.error;
    } else {
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error.rfind("a.scene.json: line 1, column ", 0), 0u) << result.error;
    }
}

INSTANTIATE_TEST_SUITE_P(Values, host_scene_json_syntax, ::testing::ValuesIn(kTexts),
                         [](const ::testing::TestParamInfo<JsonText>& info) {
                             std::string name;
                             for (char c : std::string(info.param.label)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A byte order mark before the text is no fault, as nlohmann's parser has it.
TEST(host_scene_json_syntax_mark, AByteOrderMarkIsSkipped) {
    const XSI::host::SceneLoadResult result = XSI::host::LoadSceneText("\xEF\xBB\xBF{\"hostScene\": 1}", "a.scene.json", ".");
    EXPECT_TRUE(result.ok) << result.error;
}

}  // namespace
}  // namespace ostrake::testing
