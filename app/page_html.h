#pragma once
#include <string>
#include <vector>

#include "plugins/shown_page.h"

// A shown property page as one self-contained HTML document (no scripts, no outside files):
// the tabs, the first one showing and the others a click away; groups as framed sets with
// their labels; the items of a row side by side; each control with its label and value; the
// buttons and static texts. Each control carries its parameter's script name in "data-param",
// each button its script name in "data-button". Controls the page leaves out are absent.
namespace ostrake::cli {

std::string PageHtml(const std::string& title, const std::vector<XSI::host::PageElement>& tabs);

}  // namespace ostrake::cli
