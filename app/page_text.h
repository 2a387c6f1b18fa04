#pragma once
#include <string>
#include <vector>

#include "plugins/shown_page.h"

// A shown property page as plain text, drawn as a person sees it: each tab under its name,
// groups in frames with their labels, the items of a row side by side, each control with its
// label and value ("[x] Label", "Label [value]", "Label [chosen item v]", "Label [path] [...]"),
// buttons as "< Label >", static texts as they stand.
namespace ostrake::cli {

std::string PageText(const std::vector<XSI::host::PageElement>& tabs);

}  // namespace ostrake::cli
