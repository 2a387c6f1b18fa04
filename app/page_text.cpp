/*
 * Draws a page as blocks of text lines, from the inside out. Draw turns an element into a Block,
 * and for nested ones Stacked sets the blocks one under another, Beside joins them in a row and
 * Framed puts a border round them. PageText writes each tab's lines under its underlined name and
 * cuts trailing blanks only then, since the padding is needed while blocks are joined. Widths are
 * counted by Columns, so text goes through OneLine before it is measured; a raw tab or line break
 * would upset the alignment.
 */
#include "page_text.h"

#include <algorithm>

#include "page_controls.h"
#include "terminal_text.h"

namespace ostrake::cli {
namespace {

using XSI::host::LayoutItemKind;
using XSI::host::PageElement;

// Lines of text that are drawn as one piece.
using Block = std::vector<std::string>;

constexpr const char* kBesideGap = "   ";

// Columns on a terminal: one per UTF-8 character.
size_t Columns(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is two bytes but
    // one column.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string PaddedTo(const std::string& text, size_t columns) {
    // The min keeps the unsigned subtraction from wrapping: a text of 5 columns padded to 3 gets 3
    // - 3 = 0 blanks and is not cut.
    return text + std::string(columns - std::min(columns, Columns(text)), ' ');
}

size_t BlockColumns(const Block& block) {
    size_t columns = 0;
    for (const std::string& line : block) columns = std::max(columns, Columns(line));
    return columns;
}

// A value on one line: control characters written out, a tab too.
std::string OneLine(const std::string& text) { return Printable(text, Tab::Escaped); }

std::string ControlLine(const PageElement& element) {
    const ControlView view = ViewOf(element);
    const std::string label = OneLine(view.label);
    switch (view.shape) {
        case ControlShape::Check: return (view.checked ? "[x] " : "[ ] ") + label;
        // When no item holds the value, the stored value stands in for the label.
        case ControlShape::List: return label + " [" + OneLine(view.chosen.value_or(view.value)) + " v]";
        case ControlShape::Browser: return label + " [" + OneLine(view.value) + "] [...]";
        case ControlShape::Number:
        case ControlShape::Text: return label + " [" + OneLine(view.value) + "]";
    }
    return label;
}

Block Draw(const PageElement& element);

Block Stacked(const std::vector<PageElement>& elements) {
    Block block;
    for (const PageElement& element : elements) {
        Block drawn = Draw(element);
        block.insert(block.end(), drawn.begin(), drawn.end());
    }
    return block;
}

// The items of a row side by side, top-aligned, each column as wide as its widest line.
Block Beside(const std::vector<PageElement>& elements) {
    std::vector<Block> columns;
    for (const PageElement& element : elements) {
        Block drawn = Draw(element);
        // An element that draws nothing, such as a spacer, is dropped, or it would leave an extra
        // gap in the row.
        if (!drawn.empty()) columns.push_back(std::move(drawn));
    }
    size_t height = 0;
    for (const Block& column : columns) height = std::max(height, column.size());
    Block block(height);
    for (size_t c = 0; c < columns.size(); ++c) {
        const size_t width = BlockColumns(columns[c]);
        for (size_t line = 0; line < height; ++line) {
            // A column that has run out of lines is still padded, so those to its right stay
            // aligned: "ab" beside "c" over "d" puts "d" under "c", after 2 + 3 blanks.
            const std::string text = line < columns[c].size() ? columns[c][line] : std::string();
            block[line] += (c > 0 ? kBesideGap : "") + PaddedTo(text, width);
        }
    }
    return block;
}

// "+- Label ----+", the lines between "| " and " |", and "+------------+".
Block Framed(const std::string& label, const Block& inside) {
    const std::string title = OneLine(label);
    // Title plus 2 leaves room for a blank and at least one dash, so the subtraction below cannot
    // wrap. "Size" round a block 3 wide gives a width of max(3, 6) = 6 and 6 - 4 - 1 = 1 dash;
    // each line of the frame is then 6 + 4 = 10 columns.
    const size_t width = std::max(BlockColumns(inside), title.empty() ? 0 : Columns(title) + 2);
    Block block;
    if (title.empty()) {
        block.push_back("+" + std::string(width + 2, '-') + "+");
    } else {
        block.push_back("+- " + title + " " + std::string(width - Columns(title) - 1, '-') + "+");
    }
    for (const std::string& line : inside) block.push_back("| " + PaddedTo(line, width) + " |");
    block.push_back("+" + std::string(width + 2, '-') + "+");
    return block;
}

Block TextLines(const std::string& text) {
    Block block;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // The split comes before OneLine, which would write the line breaks out as text. On the
        // last line end is npos, and substr stops at the end of the text. An empty text still
        // gives one empty line.
        block.push_back(OneLine(text.substr(start, end - start)));
        if (end == std::string::npos) return block;
        start = end + 1;
    }
}

Block Draw(const PageElement& element) {
    switch (element.item.kind) {
        case LayoutItemKind::Group: return Framed(element.label, Stacked(element.children));
        case LayoutItemKind::Row: return Beside(element.children);
        case LayoutItemKind::Item:
        case LayoutItemKind::EnumControl: return {ControlLine(element)};
        case LayoutItemKind::Button: return {"< " + OneLine(element.label) + " >"};
        case LayoutItemKind::StaticText: return TextLines(element.label);
        // Without the tab's name, which PageText prints.
        case LayoutItemKind::Tab: return Stacked(element.children);
        case LayoutItemKind::Spacer:
        case LayoutItemKind::EndGroup:
        case LayoutItemKind::EndRow: return {};
    }
    return {};
}

std::string WithoutTrailingBlanks(std::string line) {
    // For a line of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace

std::string PageText(const std::vector<PageElement>& tabs) {
    std::string text;
    for (const PageElement& tab : tabs) {
        if (!text.empty()) text += "\n";
        // The underline shows a tab name's trailing blanks.
        const std::string name = OneLine(tab.label);
        text += WithoutTrailingBlanks(name) + "\n" + std::string(Columns(name), '=') + "\n";
        for (const std::string& line : Draw(tab)) text += WithoutTrailingBlanks(line) + "\n";
    }
    return text;
}

}  // namespace ostrake::cli
