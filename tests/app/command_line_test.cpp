// The command line as the parser reads it, in process and without running a command: what each
// argument gives, which fault a line with several reports, every command's help.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "support/files.h"
#include "usage.h"
#include "version.h"

namespace ostrake::testing {
namespace {

using cli::CommandLine;

// Feeds argument lists to cli::ParseCommandLine and compares the outcome with expected text.
// Describe flattens an accepted CommandLine into one string, with Number for the colour's
// components, so one comparison covers all the fields it prints and an unexpected one shows up as
// an extra word. Rejected lines are checked by their exact error text. Help counts as an accepted
// line: HelpOf parses it and hands back the line's helpText, which is held against golden files or
// the cli text functions. Each parse starts with a fresh CommandLine and error string, so no case
// depends on an earlier one.
std::string Number(double value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and leaves as "2.5". The
    // point stops the trimming, which keeps the zeros of a whole number: 10 becomes "10." here and
    // "10" after the next step.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

// The fields that differ from a bare command's, in one line: "export scene=- anim quiet
// [-o x.xml|fileExport=x.xml|output]".
std::string Describe(const CommandLine& line) {
    std::string text = cli::CommandName(line.command);
    // Both arguments are evaluated even when the field is not given, so the optional fields below
    // use value_or(""): value() would throw on an empty one.
    const auto add = [&text](bool given, const std::string& field) {
        if (given) text += " " + field;
    };
    // Presence is tested rather than the text, so an empty scene given with --scene "" still
    // prints as "scene=" and differs from no scene at all.
    add(line.scenePath.has_value(), "scene=" + line.scenePath.value_or(""));
    add(!line.pluginPath.empty(), "plugin=" + line.pluginPath);
    add(line.animation, "anim");
    add(line.htmlPath.has_value(), "html=" + line.htmlPath.value_or(""));
    add(line.listParameters, "parameters");
    // Filled by the -o of convert and renderview. For export and preview the cases expect -o among
    // the changes at the end instead, marked "|output".
    add(!line.outputPath.empty(), "output=" + line.outputPath);
    add(line.paths == cli::PathMode::Relative, "paths=relative");
    add(line.paths == cli::PathMode::Copy, "paths=copy");
    add(line.frame, "frame");
    add(!line.defaultLight, "no-default-light");
    add(line.verbosity == cli::Verbosity::Verbose, "verbose");
    add(line.verbosity == cli::Verbosity::Quiet, "quiet");
    add(!line.renderFile.empty(), "render-file=" + line.renderFile);
    add(line.exportOnly, "export-only");
    add(!line.material.empty(), "material=" + line.material);
    // Compared with the default size, so a line that asks for 640x480 outright reads the same as
    // one without --size.
    add(line.width != 640 || line.height != 480, "size=" + std::to_string(line.width) + "x" + std::to_string(line.height));
    // An if rather than a plain add, because the crop's members may be read only when there is a
    // crop.
    if (line.crop) {
        add(true, "crop=" + std::to_string(line.crop->left) + "," + std::to_string(line.crop->bottom) + "," +
                      std::to_string(line.crop->width) + "," + std::to_string(line.crop->height));
    }
    // 0.5 and 1.0 are exact in binary, so comparing the doubles for equality is reliable here.
    const std::array<double, 4> grey = {0.5, 0.5, 0.5, 1.0};
    add(line.color != grey, "color=" + Number(line.color[0]) + "," + Number(line.color[1]) + "," + Number(line.color[2]) +
                                "," + Number(line.color[3]));
    // Printed in stored order and without merging repeats, so the order and the number of changes
    // are checked too. For "-o x.xml" on export, option is "-o x.xml", name is fileExport and
    // value is x.xml.
    for (const cli::ParameterChange& change : line.changes) {
        text += " [" + change.option + "|" + change.name + "=" + change.value + (change.output ? "|output]" : "]");
    }
    return text;
}

struct ParsedCase {
    std::vector<std::string> arguments;
    std::string parsed;  // Describe's line
};

TEST(app_command_line, EachArgumentGivesItsField) {
    // A repeated option leaves its last value in the field, as with --size, --html and --paths,
    // while the changes keep every occurrence: --material Red and then Blue gives material=Blue
    // but two bmatPreview entries.
    const std::vector<ParsedCase> cases = {
        {{"export"}, "export"},
        {{"export", "-"}, "export scene=-"},
        {{"export", "--", "-weird"}, "export scene=-weird"},
        {{"export", "render"}, "export scene=render"},  // a command's name is a SCENE after the command
        {{"export", "--anim", "--anim", "--frame", "--no-default-light", "--paths", "relative", "--paths=copy", "-q"},
         "export anim paths=copy frame no-default-light quiet"},
        {{"export", "--anim="}, "export anim"},
        // An option's value is the next argument, unless it is one of the command's options.
        {{"export", "-o", "-x.xml"}, "export [-o -x.xml|fileExport=-x.xml|output]"},
        {{"settings", "--html", "a.html", "--html=b.html", "--parameters", "-v"}, "settings html=b.html parameters verbose"},
        {{"convert", "m.glb", "-o", "c.scene.json", "--plugin=/p.so"}, "convert scene=m.glb plugin=/p.so output=c.scene.json"},
        {{"renderview", "--size", "064x048", "--crop", "0,0,64,48", "--color", "-1,0,2.5,1", "-o", "f.png"},
         "renderview output=f.png size=64x48 crop=0,0,64,48 color=-1,0,2.5,1"},
        {{"renderview", "-o", "f.png", "--size", "16384x1", "--size", "32x32"}, "renderview output=f.png size=32x32"},
        // 87 x 86 tiles, 7482 of the 7500 that five minutes allow.
        {{"renderview", "-o", "f.png", "--size", "2752x2751"}, "renderview output=f.png size=2752x2751"},
        {{"render-file", "--set", "a=1", "f.xml", "--scene", ""},
         "render-file scene= render-file=f.xml [f.xml|blxs_file=f.xml] [--set a=1|a=1]"},
        // The changes keep the order of the line.
        {{"export", "--set", "a=1", "-o", "x.xml", "--set=b=", "-o", ""},
         "export [--set a=1|a=1] [-o x.xml|fileExport=x.xml|output] [--set b=|b=] [-o |fileExport=|output]"},
        {{"preview", "s.scene.json", "--set", "a=1", "--material", "Red", "--export-only", "-o", "m/", "--material=Blue"},
         "preview scene=s.scene.json export-only material=Blue [--set a=1|a=1] [--material Red|bmatPreview=Red] "
         "[-o m/|bmatPreviewExport=m/|output] [--material Blue|bmatPreview=Blue]"},
    };
    for (const ParsedCase& parsed : cases) {
        SCOPED_TRACE(::testing::PrintToString(parsed.arguments));
        CommandLine line;
        std::string error;
        // A rejected line ends the whole test here, since describing it would say nothing useful;
        // the trace names its arguments.
        ASSERT_TRUE(cli::ParseCommandLine(parsed.arguments, line, error)) << error;
        EXPECT_EQ(Describe(line), parsed.parsed);
    }
}

// A line the parser must refuse, with the whole message it must give; a part of the message does
// not match.
struct FaultCase {
    std::vector<std::string> arguments;
    std::string message;
};

// The first fault on the line is the one reported, an unknown option before an argument too
// many; what the line lacks (a required option, a pair that cannot go together) and what only
// the options together show come after. And the messages of faults that the program's tests
// do not meet.
TEST(app_command_line, ALineReportsItsFirstFault) {
    // Where the order matters, a case holds two faults and expects one. The tile limit follows
    // from its numbers: 7500 tiles at 40 ms are 300 s, and the refused 7568 take 302.72 s, given
    // as 5 min 3 s.
    const std::vector<FaultCase> cases = {
        {{"export", "--frob", "--anim=yes"}, "unknown option \"--frob\""},
        {{"export", "--anim=yes", "--frob"}, "--anim takes no value"},
        {{"export", "a", "b", "--frob"}, "unknown option \"--frob\""},
        {{"export", "a", "b", "--anim=yes"}, "unexpected argument \"b\" (export takes one SCENE)"},
        {{"export", "-v", "-q", "a", "b"}, "unexpected argument \"b\" (export takes one SCENE)"},
        {{"export", "--set", "bad", "-v", "-q"}, "--set bad: expected NAME=VALUE"},
        {{"convert", "-o", "c.scene.json"}, "convert needs a MODEL"},
        {{"convert", "--", "a.glb", "-o", "c.scene.json"}, "unexpected argument \"-o\" (convert takes one MODEL)"},
        {{"preview", "-o", "x.xml"}, "preview needs --material NAME"},
        {{"preview", "--material", "Red", "-o", "a.xml", "-o", "b.xml"},
         "-o a.xml needs --export-only (a rendered preview always uses the installed preview file)"},
        {{"renderview", "-o", "f.png", "--size", "0x0", "--crop", "1,2,3"},
         "--size 0x0: expected WIDTHxHEIGHT, each from 1 to 16384 pixels"},
        {{"renderview", "--crop", "0,0,641,10", "-o", "f.png"},
         "--crop 0,0,641,10: the window must hold at least one pixel and lie within the frame of 640x480 pixels"},
        {{"export", "a", "--", "b"}, "unexpected argument \"b\" (export takes one SCENE)"},
        {{"export", "a", "--", "--frob"}, "unexpected argument \"--frob\" (export takes one SCENE)"},
        {{"export", "--", "a", "-v"}, "unexpected argument \"-v\" (export takes one SCENE)"},
        {{"renderview", "-o", "f.png", "--", "a", "b"}, "unexpected argument \"b\" (renderview takes one SCENE)"},
        {{"export", "--frob=1"}, "unknown option \"--frob=1\""},
        {{"export", "-vo"}, "-o needs a FILE"},
        {{"export", "-o", "-v", "a"}, "-o needs a FILE"},
        {{"export", "-o", "--anim"}, "-o needs a FILE"},
        {{"export", "--set", "--set=a=1"}, "--set needs NAME=VALUE"},
        {{"export", "--set="}, "--set needs NAME=VALUE"},
        {{"export", "--paths", ""}, "--paths : expected absolute, relative or copy"},
        {{"export", "--anim=false"}, "--anim takes no value"},
        {{"renderview", "-o", ""}, "-o needs a FILE"},
        {{"settings", "--html", ""}, "--html needs a FILE"},
        {{"-v", "export"}, "unknown option \"-v\""},
        {{"frob", "export"}, "unknown command \"frob\""},
        {{"help", ""}, "unknown command \"\""},
        // A frame that takes too long is refused where --size stands.
        {{"renderview", "--size", "2751x2784", "--color", "red", "-o", "f.png"},
         "--size 2751x2784: 7568 tiles at 40 ms each would take 5 min 3 s; a frame may take at most 7500 tiles (5 minutes)"},
        {{"--version", "export"}, "--version goes alone on the line"},
        {{"--version", "-h"}, "--version goes alone on the line"},
    };
    for (const FaultCase& fault : cases) {
        SCOPED_TRACE(::testing::PrintToString(fault.arguments));
        CommandLine line;
        std::string error;
        // Only an expectation, so the remaining cases still run; if the line was accepted, its
        // description shows what the parser made of it.
        EXPECT_FALSE(cli::ParseCommandLine(fault.arguments, line, error)) << Describe(line);
        EXPECT_EQ(error, fault.message);
    }
}

// Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns a string. After a failed parse it still returns whatever helpText holds.
std::string HelpOf(const std::vector<std::string>& arguments) {
    CommandLine line;
    std::string error;
    EXPECT_TRUE(cli::ParseCommandLine(arguments, line, error)) << error;
    // Holds for --version as well: it also arrives as the Help command, with the version text in
    // helpText.
    EXPECT_EQ(line.command, cli::Command::Help);
    return line.helpText;
}

TEST(app_command_line, EachCommandHasItsHelpByteForByte) {
    // The list is kept by hand: a new command is covered only once it is added here, together with
    // a golden file named after it, such as export.txt.
    for (const char* command :
         {"export", "render", "render-file", "preview", "renderview", "convert", "settings", "queue", "farm"}) {
        SCOPED_TRACE(command);
        const std::string help = HelpOf({"help", command});
        EXPECT_TRUE(MatchesGoldenFile(help, std::filesystem::path(OSTRAKE_APP_HELP) / (std::string(command) + ".txt")));
        // The golden file is read once per command; the second spelling only has to give the same
        // text as "help" followed by the command.
        EXPECT_EQ(HelpOf({command, "--help"}), help);
    }
    // --version is an option of the command line as a whole.
    EXPECT_EQ(HelpOf({"--version"}), cli::VersionText());
    // The help command's own help is the overall one.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"help", "--help"}, {"help", "export", "-h"}}) {
        // In "help export -h" the -h belongs to help, so the overall text is expected and not
        // export's.
        EXPECT_EQ(HelpOf(arguments), cli::HelpText());
    }
}

}  // namespace
}  // namespace ostrake::testing
