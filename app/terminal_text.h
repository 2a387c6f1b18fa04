#pragma once
#include <string>
#include <string_view>

// Text that the command prints for a person to read. A name can hold anything, escape sequences
// that a terminal would act on included; what is printed shows them instead.
namespace ostrake::cli {

// What becomes of a tab: the plug-in's messages indent with one; a cell of a drawn page has no
// room for one.
enum class Tab { Kept, Escaped };

// The text on one line with every control character written out: "\n", "\x1B" for the other C0
// controls and DEL, "\u009B" for the C1 controls, "\xNN" for a byte that is not part of UTF-8,
// and a tab as `tab` says ("\t"). Anything else, UTF-8 text included, is as it was.
std::string Printable(std::string_view text, Tab tab = Tab::Kept);

// A line that the command draws in place on standard error (the progress line): a line printed
// while it is there clears it first and draws it again after.
class LineInPlace {
public:
    virtual void Suspend() = 0;
    virtual void Resume() = 0;

protected:
    ~LineInPlace() = default;
};

// The line in place from now on; nullptr for none.
void SetLineInPlace(LineInPlace* line);
LineInPlace* CurrentLineInPlace();

// Writes whole lines (their line ends included) on standard error, around the line in place.
void PutLines(std::string_view lines);

// Prints the command's own message "ostrake: <message>" on standard error, made printable.
void PrintCommandMessage(std::string_view message);

}  // namespace ostrake::cli
