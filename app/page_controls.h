#pragma once
#include <optional>
#include <string>

#include "plugins/shown_page.h"

// What a control of a shown page looks like, for the printers of the page.
namespace ostrake::cli {

enum class ControlShape { Check, Number, Text, List, Browser };

struct ControlView {
    ControlShape shape = ControlShape::Text;
    std::string name;   // the parameter's script name
    std::string label;  // as the page shows it
    std::string value;  // the value as text (for a list, the stored number)
    bool checked = false;               // Check
    std::optional<std::string> chosen;  // List: the label of the item holding the value
    bool folder = false;                // Browser: chooses a folder, not a file
    bool slider = false;                // Number: drawn with a slider (unless siUINoSlider)
};

ControlView ViewOf(const XSI::host::PageElement& control);

}  // namespace ostrake::cli
