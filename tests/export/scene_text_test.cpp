#include <gtest/gtest.h>

#include "export/common/scene_text.h"
#include "xsi_value.h"

namespace ostrake::text {
namespace {

TEST(SceneTextTest, ElementsAndAttributes) {
    std::string out;
    Element(out, "\t", "float").Attr("name", "nearClip").Attr("value", 0.1).Empty();
    Element(out, "", "sensor").Attr("type", "perspective").Open();
    Element(out, "\t  ", "lookAt").Attr("origin", Point(0, 2, 10)).AttrOnNextLine("\t  ", "up", "0, 1, 0").Empty();
    ValueLine(out, "\t", "integer", "width", 800);
    EndTag(out, "", "sensor");
    EXPECT_EQ(out,
              "\t<float name=\"nearClip\" value=\"0.1\"/>\n"
              "<sensor type=\"perspective\">\n"
              "\t  <lookAt origin=\"0, 2, 10\"\n"
              "\t  up=\"0, 1, 0\"/>\n"
              "\t<integer name=\"width\" value=\"800\"/>\n"
              "</sensor>\n");
}

TEST(SceneTextTest, ValuesAreEscapedSoTheyReadBackExactly) {
    EXPECT_EQ(Escaped("Rock & \"Roll\" <1> 'x'"), "Rock &amp; &quot;Roll&quot; &lt;1&gt; &apos;x&apos;");
    EXPECT_EQ(Escaped("plain_name-1.2"), "plain_name-1.2");
    EXPECT_EQ(CommentText("a--b---c-"), "a- -b- - -c- ");
    EXPECT_EQ(CommentText("End Group: box"), "End Group: box");
}

// XML 1.0 holds tab, line feed, carriage return and the characters from U+0020 on, except the
// surrogates, U+FFFE and U+FFFF; every byte of anything else becomes "_". Tab, line feed and
// carriage return are written as references in values, so that they read back as they are.
TEST(SceneTextTest, NamesAreMadeOfCharactersThatXmlHolds) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain name-1.2", "plain name-1.2"},
        {"a\x01" "b\x1f", "a_b_"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        {"\x7f", "\x7f"},
        {"caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x98\x80"},
        {"\xef\xbf\xbd", "\xef\xbf\xbd"},                       // U+FFFD
        {"\xef\xbf\xbe" "\xef\xbf\xbf", "______"},             // U+FFFE, U+FFFF
        {"\xed\xa0\x80" "x", "___x"},                              // an encoded surrogate
        {"\xff\xfe", "__"},
        {"\xc3", "_"},                                               // cut short
        {"\xe2\x82" "x", "__x"},
        {"\xc0\xaf", "__"},                                         // an overlong "/"
        {"\xf4\x90\x80\x80", "____"},                             // past U+10FFFF
        {"\x80" "a", "_a"},
    };
    for (const auto& [name, written] : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(name)));
        EXPECT_EQ(XmlName(name), written);
    }
    EXPECT_EQ(Escaped("a\x02<b>\t\n\r"), "a_&lt;b&gt;&#9;&#10;&#13;");
    EXPECT_EQ(CommentText("x\x01--y"), "x_- -y");
}

struct NumberCase {
    double value;
    const char* text;
};

// The plug-in formats numbers in place, and its text is the host's value-to-text conversion.
TEST(SceneTextTest, NumbersUseTheHostsShortestForm) {
    const NumberCase doubles[] = {{12.0, "12"}, {0.1, "0.1"}, {-2.5, "-2.5"}, {1e21, "1e+21"},
                                  {1.7976931348623157e308, "1.7976931348623157e+308"}, {-0.0, "-0"},
                                  {5e-324, "5e-324"}, {123456789012.5, "123456789012.5"}};
    for (const NumberCase& c : doubles) {
        EXPECT_EQ(Number(c.value), c.text);
        EXPECT_EQ(Number(c.value), XSI::CValue(c.value).GetAsText().Str());
    }
    for (float value : {53.638f, 2.2f, -4.99f, 1e-8f, 16777216.0f}) {
        EXPECT_EQ(Number(value), XSI::CValue(value).GetAsText().Str());
    }
    EXPECT_EQ(Number(53.638f), "53.638");
    EXPECT_EQ(Number(2.2f), "2.2");
    for (int value : {-7, 0, 2147483647}) EXPECT_EQ(Number(value), XSI::CValue(value).GetAsText().Str());
}

}  // namespace
}  // namespace ostrake::text
