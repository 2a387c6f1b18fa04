// The command line itself: usage errors stop before anything is written, the help is complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_ostrake.h"
#include "support/files.h"

namespace ostrake::testing {
namespace {

// Feeds the program malformed command lines, unsuitable settings and requests for help, and checks
// what it prints. UsageCase pairs arguments with an expected message, and the tests loop over
// tables of such pairs with a new temporary folder for each. ExpectUsageError holds the conditions
// common to usage errors: status 2, the message, no standard output and an untouched folder.
// ExpectHelp compares several ways of asking for the same help with one another.
struct UsageCase {
    std::vector<std::string> arguments;
    std::string message;  // what follows "ostrake: " on standard error
};

// The message is searched for, not compared whole, so a case may give only its beginning and the
// hint that follows is ignored. The folder must be the one that the program ran in and must have
// been empty before, or the last check would say nothing about the run.
void ExpectUsageError(const OstrakeRun& run, const std::string& message, const TempFolder& folder) {
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.err.find("ostrake: " + message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find("Parameter Changed"), std::string::npos) << "a change was made:\n" << run.err;
    EXPECT_TRUE(FolderEntries(folder.Path()).empty()) << "something was written";
}

TEST(app_cli_usage, MalformedCommandLinesAreUsageErrors) {
    // The files named here do not exist in the empty folder, so an error about the line shows that
    // it is judged before they are opened. Some values sit just past a limit: width 16385 against
    // 16384, or a crop from 10 that is 60 wide, which ends at 70 in a frame of 64. In the tile
    // cases, 7569 tiles at 40 ms make 302.76 s, printed as 5 min 3 s, and 263169 make 10526.76 s,
    // printed as 175 min 27 s. The limit of 7500 tiles is exactly 300 s.
    const std::vector<UsageCase> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"--frob"}, "unknown option \"--frob\""},
        {{"export", "--frob"}, "unknown option \"--frob\""},
        {{"export", "-x"}, "unknown option \"-x\""},
        {{"export", "-o"}, "-o needs a FILE"},
        {{"export", "--set"}, "--set needs NAME=VALUE"},
        {{"export", "--set", "Width"}, "--set Width: expected NAME=VALUE"},
        {{"export", "--set", "=3"}, "--set =3: expected NAME=VALUE"},
        {{"export", "--anim=yes"}, "--anim takes no value"},
        {{"export", "--plugin"}, "--plugin needs a PATH"},
        {{"export", "--plugin="}, "--plugin needs a PATH"},
        {{"export", "a.scene.json", "b.scene.json"}, "unexpected argument \"b.scene.json\""},
        {{"settings", "a.scene.json", "b.scene.json"}, "unexpected argument \"b.scene.json\""},
        {{"settings", "--anim"}, "unknown option \"--anim\""},
        {{"settings", "-o", "out.xml"}, "unknown option \"-o\""},
        {{"settings", "--html"}, "--html needs a FILE"},
        {{"settings", "--html="}, "--html needs a FILE"},
        {{"settings", "--parameters=yes"}, "--parameters takes no value"},
        {{"settings", "--set", "Width"}, "--set Width: expected NAME=VALUE"},
        {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
        {{"export", "--paths"}, "--paths needs absolute, relative or copy"},
        {{"export", "--paths", "moved"}, "--paths moved: expected absolute, relative or copy"},
        {{"export", "--paths=Copy"}, "--paths Copy: expected absolute, relative or copy"},
        {{"export", "--frame=yes"}, "--frame takes no value"},
        {{"export", "--no-default-light=1"}, "--no-default-light takes no value"},
        {{"convert"}, "convert needs a MODEL"},
        {{"convert", "a.glb"}, "convert needs -o SCENE.scene.json"},
        {{"convert", "a.glb", "-o"}, "-o needs a FILE"},
        {{"convert", "a.glb", "b.glb", "-o", "c.scene.json"}, "unexpected argument \"b.glb\" (convert takes one MODEL)"},
        {{"convert", "a.glb", "-o", "c.scene.json", "--set", "Width=3"}, "unknown option \"--set\""},
        {{"convert", "a.glb", "-o", "c.scene.json", "--anim"}, "unknown option \"--anim\""},
        {{"export", "-v", "-q"}, "--verbose and --quiet cannot go together"},
        {{"settings", "--quiet", "--verbose"}, "--verbose and --quiet cannot go together"},
        {{"export", "--verbose=1"}, "--verbose takes no value"},
        {{"help", "export", "extra"}, "unexpected argument \"extra\""},
        {{"help", "--frob"}, "unknown option \"--frob\""},
        {{"render", "a.scene.json", "b.scene.json"}, "unexpected argument \"b.scene.json\" (render takes one SCENE)"},
        {{"render", "--html", "page.html"}, "unknown option \"--html\""},
        {{"render", "--set", "Width"}, "--set Width: expected NAME=VALUE"},
        {{"render-file"}, "render-file needs a FILE"},
        {{"render-file", "a.xml", "b.xml"}, "unexpected argument \"b.xml\" (render-file takes one FILE)"},
        {{"render-file", "a.xml", "--anim"}, "unknown option \"--anim\""},
        {{"render-file", "a.xml", "--scene"}, "--scene needs a SCENE"},
        {{"preview"}, "preview needs --material NAME"},
        {{"preview", "--material"}, "--material needs a NAME"},
        {{"preview", "--material", ""}, "--material needs a NAME"},
        {{"preview", "--material", "Red", "-o", "red.xml"}, "-o red.xml needs --export-only"},
        {{"preview", "--material", "Red", "--anim"}, "unknown option \"--anim\""},
        {{"renderview"}, "renderview needs -o FRAME.png"},
        {{"renderview", "a.scene.json", "b.scene.json", "-o", "f.png"}, "unexpected argument \"b.scene.json\" (renderview takes one SCENE)"},
        {{"renderview", "-o", "f.png", "--paths", "copy"}, "unknown option \"--paths\""},
        {{"renderview", "-o", "f.png", "--size", "64"}, "--size 64: expected WIDTHxHEIGHT, each from 1 to 16384 pixels"},
        {{"renderview", "-o", "f.png", "--size", "0x64"}, "--size 0x64: expected WIDTHxHEIGHT"},
        {{"renderview", "-o", "f.png", "--size", "64x-1"}, "--size 64x-1: expected WIDTHxHEIGHT"},
        {{"renderview", "-o", "f.png", "--size", "16385x8"}, "--size 16385x8: expected WIDTHxHEIGHT"},
        {{"renderview", "-o", "f.png", "--size", "64x64x2"}, "--size 64x64x2: expected WIDTHxHEIGHT"},
        {{"renderview", "-o", "f.png", "--crop", "1,2,3"}, "--crop 1,2,3: expected LEFT,BOTTOM,WIDTH,HEIGHT in pixels"},
        {{"renderview", "-o", "f.png", "--size", "64x64", "--crop", "10,20,60,10"},
         "--crop 10,20,60,10: the window must hold at least one pixel and lie within the frame of 64x64 pixels"},
        {{"renderview", "-o", "f.png", "--crop", "0,0,0,5"}, "--crop 0,0,0,5: the window must hold at least one pixel"},
        {{"renderview", "-o", "f.png", "--color", "1,0,0"}, "--color 1,0,0: expected R,G,B,A, four numbers"},
        {{"renderview", "-o", "f.png", "--color", "1,0,0,nan"}, "--color 1,0,0,nan: expected R,G,B,A, four numbers"},
        {{"renderview", "-o", "f.png", "--color", "red"}, "--color red: expected R,G,B,A, four numbers"},
        // A frame of more than 7500 tiles would take more than five minutes at 40 ms a tile.
        {{"renderview", "-o", "f.png", "--size", "2752x2752"},
         "--size 2752x2752: 7569 tiles at 40 ms each would take 5 min 3 s; a frame may take at most 7500 tiles (5 minutes)"},
        {{"renderview", "-o", "f.png", "--size", "16384x16384"},
         "--size 16384x16384: 263169 tiles at 40 ms each would take 175 min 27 s; a frame may take at most 7500 tiles"},
        {{"--version", "export"}, "--version goes alone on the line"},
        {{"--version", "--version"}, "--version goes alone on the line"},
    };
    for (const UsageCase& usage : cases) {
        // A new folder for each case, so that a file written by one cannot be blamed on another.
        TempFolder folder;
        SCOPED_TRACE(::testing::PrintToString(usage.arguments));
        ExpectUsageError(RunOstrake(usage.arguments, {folder.Path()}), usage.message, folder);
    }
}

// The settings are checked against the property once the scene is loaded, all of them before
// any change: a bad one after a good one leaves the good one unmade.
TEST(app_cli_usage, SettingsThatDoNotFitAreUsageErrors) {
    // Names are case-sensitive, so width is unknown although Width exists. 4294967296 is 2 to the
    // power 32 and would become 0, a valid width, if it were cut to 32 bits before the range
    // check; the message must show it in full. In --set=bsampler=11 only the first equals sign
    // ends the option name, and the error prints the option in its spaced form.
    const std::vector<UsageCase> cases = {
        {{"--set", "nosuch=1"}, "--set nosuch=1: no setting named \"nosuch\""},
        {{"--set", "width=640"}, "--set width=640: no setting named \"width\""},
        {{"--set", "Width=wide"}, "--set Width=wide: expected a whole number"},
        {{"--set", "Width=2.5"}, "--set Width=2.5: expected a whole number"},
        {{"--set", "Width="}, "--set Width=: expected a whole number"},
        {{"--set", "gamma=abc"}, "--set gamma=abc: expected a number"},
        {{"--set", "gamma=nan"}, "--set gamma=nan: expected a number"},
        {{"--set", "gamma=1,5"}, "--set gamma=1,5: expected a number"},
        {{"--set", "use_hidden_obj=maybe"}, "--set use_hidden_obj=maybe: expected true, false, 1, 0, on or off"},
        {{"--set", "use_hidden_obj=2"}, "--set use_hidden_obj=2: expected true, false, 1, 0, on or off"},
        {{"--set", "bsampler=12"}, "--set bsampler=12: value 12 is outside 0..10"},
        {{"--set", "bsampler=-1"}, "--set bsampler=-1: value -1 is outside 0..10"},
        {{"--set", "gamma=10.5"}, "--set gamma=10.5: value 10.5 is outside 0..10"},
        {{"--set", "Width=4294967296"}, "--set Width=4294967296: value 4294967296 is outside 0..2048"},
        {{"--set", "Width=100", "--set", "bsampler=12"}, "--set bsampler=12: value 12 is outside 0..10"},
        {{"--set=bsampler=11"}, "--set bsampler=11: value 11 is outside 0..10"},
    };
    for (const UsageCase& usage : cases) {
        TempFolder folder;
        // The command is complete without the case's options, with an existing scene and an output
        // path. Any failure therefore comes from the setting, and an exported file would show up
        // in the folder.
        std::vector<std::string> arguments = {"export", FixtureScene("quad_and_camera.scene.json"), "-o", folder / "out.xml"};
        // The options go last, after a valid export line.
        arguments.insert(arguments.end(), usage.arguments.begin(), usage.arguments.end());
        SCOPED_TRACE(::testing::PrintToString(usage.arguments));
        ExpectUsageError(RunOstrake(arguments, {folder.Path()}), usage.message, folder);
    }
    // The settings page checks its --set options the same way, before anything is printed.
    TempFolder folder;
    // Width=100 is acceptable and comes first, yet the unknown name after it must stop the run
    // before the HTML page is written. The message here includes the pointer to the list of
    // settings.
    ExpectUsageError(RunOstrake({"settings", "--set", "Width=100", "--set", "nosuch=1", "--html", folder / "page.html"},
                                {folder.Path()}),
                     "--set nosuch=1: no setting named \"nosuch\" (ostrake settings --parameters lists them)", folder);
}

// The line after a usage error's message says which help to read: the command's own options,
// the commands, or the settings for a --set that does not fit.
TEST(app_cli_usage, AUsageErrorPointsToTheHelpOfItsCommand) {
    const std::string scene = FixtureScene("quad_and_camera.scene.json");
    // Builds the hint line for one command, whose name appears in it twice.
    const auto options = [](const std::string& command) {
        return "Run \"ostrake " + command + " --help\" for the options of " + command + ".\n";
    };
    // Used when no command has been recognised, so there are no options of its own to point to.
    const std::string commands = "Run \"ostrake --help\" for the commands and options.\n";
    // Used when the command line is well formed but a --set does not fit the property.
    const std::string settings = "Run \"ostrake settings --parameters\" for the settings, their types, defaults and ranges.\n";
    // Unlike the tables above, these messages are complete, with explanations in brackets and the
    // hint line. "--frob export" gets the general hint because the unknown option comes before the
    // command. The crop case gives no --size, so its message names the default frame of 640x480.
    // For --set the hint depends on the error, not on the command: export and settings both point
    // to the list of settings.
    const std::vector<UsageCase> cases = {
        {{"export", "--frob"}, "unknown option \"--frob\"\n" + options("export")},
        {{"render-file"}, "render-file needs a FILE\n" + options("render-file")},
        {{"preview", "--material", "Red", "-o", "red.xml"},
         "-o red.xml needs --export-only (a rendered preview always uses the installed preview file)\n" + options("preview")},
        {{"renderview", "-o", "f.png", "--crop", "0,0,0,5"},
         "--crop 0,0,0,5: the window must hold at least one pixel and lie within the frame of 640x480 pixels\n" +
             options("renderview")},
        {{}, "no command given\n" + commands},
        {{"frob"}, "unknown command \"frob\"\n" + commands},
        {{"--frob", "export"}, "unknown option \"--frob\"\n" + commands},
        {{"help", "frob"}, "unknown command \"frob\"\n" + commands},
        {{"export", scene, "--set", "bsampler=12"}, "--set bsampler=12: value 12 is outside 0..10\n" + settings},
        {{"settings", "--set", "nosuch=1"},
         "--set nosuch=1: no setting named \"nosuch\" (ostrake settings --parameters lists them)\n" + settings},
    };
    for (const UsageCase& usage : cases) {
        TempFolder folder;
        SCOPED_TRACE(::testing::PrintToString(usage.arguments));
        const OstrakeRun run = RunOstrake(usage.arguments, {folder.Path()});
        EXPECT_EQ(run.exitStatus, 2);
        // An exact comparison, so nothing may be printed before the message or after the hint.
        EXPECT_EQ(run.err, "ostrake: " + usage.message);
    }
}

// Checks that all the given ways print the same help and that it contains each part. The parts are
// searched for only in the output of the first way; because the others must equal it, the result
// holds for them as well. The list of ways must not be empty.
void ExpectHelp(const std::vector<std::vector<std::string>>& ways, const std::vector<std::string>& parts) {
    // No options are passed, since asking for help needs no folder of its own.
    const OstrakeRun first = RunOstrake(ways.front());
    for (const std::string& part : parts) {
        EXPECT_NE(first.out.find(part), std::string::npos) << "the help lacks " << part << ":\n" << first.out;
    }
    // The first way is run again here, so its exit status and standard error are checked like
    // those of the others.
    for (const std::vector<std::string>& way : ways) {
        SCOPED_TRACE(::testing::PrintToString(way));
        const OstrakeRun run = RunOstrake(way);
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.out, first.out);
        // Help is requested output: it goes to standard output and leaves standard error empty.
        EXPECT_EQ(run.err, "");
    }
}

// The overall help lists the commands; each command's own help (ostrake COMMAND --help, or
// ostrake help COMMAND) lists its options.
TEST(app_cli_help, EveryWayToAskGivesTheSameCompleteHelp) {
    // A help option given to the help command asks for the overall help, even when a command is
    // named before it, as in "help export -h". Without the -h, "help export" would print that
    // command's own help, as the loop below checks.
    ExpectHelp({{"--help"}, {"-h"}, {"help"}, {"help", "help"}, {"help", "--help"}, {"help", "export", "-h"}},
               {"--version", "export [SCENE]", "render [SCENE]", "render-file FILE", "preview [SCENE]", "renderview", "settings [SCENE]",
                "convert MODEL", "glTF", "standard input", "COMMAND --help", "--verbose", "--quiet",
                "listed by: ostrake settings", "Exit status", "130"});
    // The command's name is used to build the ways of asking, and the parts are what its help must
    // mention.
    struct CommandHelp {
        std::string command;
        std::vector<std::string> parts;
    };
    // Parts expected in the help of the commands that are listed through with() below.
    const std::vector<std::string> scene = {"SCENE", "standard input", "--plugin PATH", "OSTRAKE_PLUGIN", "-v,--verbose",
                                            "-q,--quiet", "Exit status"};
    // Takes its list by value, so the common parts are added to a copy and each command keeps its
    // own list. render-file, renderview and convert are listed without it and name their parts in
    // full.
    const auto with = [&scene](std::vector<std::string> parts) {
        parts.insert(parts.end(), scene.begin(), scene.end());
        return parts;
    };
    // Each list mixes the usage line, the options and words from the explanations, such as default
    // file names. These are fragments, so the layout of the help can change while the facts must
    // stay in it.
    const std::vector<CommandHelp> commands = {
        {"export", with({"Usage: ostrake export [SCENE] [-o FILE]", "-o FILE", "--set NAME=VALUE", "--anim", "--paths MODE",
                         "--frame", "--no-default-light", "missing folders", "ending in \"/\"", "Without -o", "tmp.xml",
                         "listed by: ostrake settings"})},
        {"render", with({"Usage: ostrake render [SCENE] [-o FILE]", "-o FILE", "--set NAME=VALUE", "--anim", "binPath",
                         "vlrgui.exe", "velorin.exe", "brmode=1", "Without -o"})},
        {"render-file", {"Usage: ostrake render-file FILE", "--scene SCENE", "--set NAME=VALUE", "vlrgui.exe", "binPath"}},
        {"preview", with({"Usage: ostrake preview [SCENE] --material NAME", "--material NAME", "--export-only", "-o FILE",
                          "bmatPreviewExport", "preview.xml", "matpreview.xml"})},
        {"renderview", {"Usage: ostrake renderview", "--size WxH", "--crop L,B,W,H", "--color R,G,B,A", "-o FRAME.png",
                        "640x480", "PNG", "Velorin Renderer"}},
        {"convert", {"Usage: ostrake convert MODEL -o SCENE.scene.json", "-o SCENE.scene.json", "--paths MODE", "--frame",
                     "--no-default-light", "--plugin PATH"}},
        {"settings", with({"Usage: ostrake settings [SCENE]", "--set NAME=VALUE", "--html FILE", "--parameters"})},
    };
    for (const CommandHelp& help : commands) {
        SCOPED_TRACE(help.command);
        // The last way puts -v before --help. Its output must still match and standard error must
        // stay empty, so no unload message may appear: printing help must not load the plug-in.
        ExpectHelp({{help.command, "--help"}, {help.command, "-h"}, {"help", help.command}, {help.command, "-v", "--help"}},
                   help.parts);
    }
}

}  // namespace
}  // namespace ostrake::testing
