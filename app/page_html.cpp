/*
 * Builds the page as strings from the outside in. PageHtml writes the document with a radio
 * button, a label and a panel for each tab; Element renders a panel's contents, going through
 * Children for nested elements and handing settings to Control. Control takes its shape from
 * ViewOf and leaves number fields and lists to NumberInputs and ListSelect. Labels, names and
 * values pass through Escaped or Attribute on their way into the markup, and new output must do
 * the same. Tabs switch by CSS alone, so the order of buttons, labels and panels matters.
 */
#include "page_html.h"

#include "page_controls.h"
#include "setting_values.h"
#include "xsi_parameter.h"

namespace ostrake::cli {
namespace {

using XSI::host::LayoutItemKind;
using XSI::host::PageElement;

// Panels are hidden here, and PageHtml appends one rule per tab that shows its panel. The "+" rule
// needs each label directly after its radio button. The buttons are made transparent rather than
// removed with "display: none", so they can still take keyboard focus.
constexpr const char* kStyle = R"(
body { margin: 0; padding: 24px; background: #5c5c5c; font: 13px/1.4 "DejaVu Sans", Arial, sans-serif; color: #1e1e1e; }
.page { max-width: 620px; margin: 0 auto; background: #c8c8c8; border: 1px solid #2e2e2e; }
.caption { margin: 0; padding: 6px 10px; background: #3c3c3c; color: #f0f0f0; font-size: 13px; font-weight: bold; }
.tabs { display: flex; flex-wrap: wrap; padding: 8px 8px 0; }
.tabs > input { position: absolute; opacity: 0; pointer-events: none; }
.tabs > label { padding: 4px 14px; margin-right: 2px; background: #a8a8a8; border: 1px solid #7a7a7a;
  border-bottom: none; border-radius: 4px 4px 0 0; cursor: pointer; white-space: pre; }
.tabs > input:checked + label { background: #dadada; font-weight: bold; }
.panel { display: none; order: 1; width: 100%; padding: 8px; background: #dadada; border: 1px solid #7a7a7a;
  box-sizing: border-box; margin-bottom: 8px; }
fieldset { margin: 4px 0; padding: 4px 8px 6px; border: 1px solid #8c8c8c; border-radius: 3px; min-width: 0; }
legend { padding: 0 4px; font-weight: bold; }
.row { display: flex; gap: 8px; align-items: flex-start; }
.row > * { flex: 1 1 0; min-width: 0; }
.control { display: flex; align-items: center; gap: 6px; margin: 3px 0; }
.control > .label { flex: 0 0 35%; overflow: hidden; text-overflow: ellipsis; white-space: nowrap; }
.control input[type=number] { width: 7em; }
.control input[type=range] { flex: 1 1 auto; min-width: 40px; }
.control input[type=text], .control select { flex: 1 1 auto; min-width: 0; }
.control.check { gap: 4px; }
button { font: inherit; padding: 2px 12px; background: #e8e8e8; border: 1px solid #6c6c6c; border-radius: 3px; }
.row > button { flex: 0 0 auto; margin: 4px 0; }
button.browse { padding: 1px 6px; }
.static { margin: 2px 0; white-space: pre-wrap; }
)";

// Covers both kinds of quote, so the result fits element text and quoted attributes alike. Each
// input character is replaced once, so the ampersands of the replacements are not escaped again;
// text that is already escaped must not be passed in.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// The leading space lets calls be chained straight after a tag name or another attribute. Only the
// value is escaped, so the name must be a plain literal.
std::string Attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + Escaped(value) + "\"";
}

// A share of the width, as the layout's label or width percentage gives it.
std::string FlexBasis(const std::optional<int>& percentage) {
    // 40 gives "flex: 0 0 40%", a share that neither grows nor shrinks. As an inline style it
    // overrides the stylesheet's equal shares in a row and its 35% for labels; without a
    // percentage those stand.
    return percentage ? Attribute("style", "flex: 0 0 " + std::to_string(*percentage) + "%") : "";
}

std::string NumberInputs(const ControlView& view, const XSI::Parameter& parameter) {
    // "any" lets fractions through: with a step of 1 a browser would treat 0.5 as invalid. The
    // number field and the slider share this step.
    const std::string step = Attribute("step", KindOf(parameter.GetValueType()) == ValueKind::Int ? "1" : "any");
    std::string html = "<input type=\"number\"" + Attribute("value", view.value);
    // The hard limits bind the number field, while the suggested ones below only set the slider's
    // ends. With a minimum of 0, no maximum and a suggested range of 1 to 16, the field accepts 40
    // though the slider stops at 16.
    if (!parameter.GetMin().IsEmpty()) html += Attribute("min", parameter.GetMin().GetAsText().Str());
    if (!parameter.GetMax().IsEmpty()) html += Attribute("max", parameter.GetMax().GetAsText().Str());
    html += step + "/>";
    const XSI::CValue low = parameter.GetSuggestedMin(), high = parameter.GetSuggestedMax();
    // Both ends must be known, since a range input without them falls back to 0 and 100. The
    // negative tabindex makes the Tab key pass over the slider.
    if (view.slider && !low.IsEmpty() && !high.IsEmpty()) {
        html += "<input type=\"range\"" + Attribute("min", low.GetAsText().Str()) +
                Attribute("max", high.GetAsText().Str()) + Attribute("value", view.value) + step + " tabindex=\"-1\"/>";
    }
    return html;
}

std::string ListSelect(const PageElement& element, const ControlView& view) {
    std::string html = "<select>";
    const XSI::CValueArray& items = element.item.enumItems;
    // The items are a flat run of label and value pairs: "Low", 0, "High", 1 gives two options, at
    // i = 0 and i = 2. Testing i + 1 skips a last label without a value and, unlike size() - 1,
    // cannot wrap on an empty list.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        const std::string value = items[i + 1].GetAsText().Str();
        // Both sides are texts from GetAsText, so they compare alike. With no chosen item nothing
        // is marked here, and the extra option after the loop carries the selection.
        const bool selected = view.chosen && value == view.value;
        html += "<option" + Attribute("value", value) + (selected ? " selected=\"selected\"" : "") + ">" +
                Escaped(items[i].GetAsText().Str()) + "</option>";
    }
    // A value that no item holds is shown as it is.
    if (!view.chosen) {
        html += "<option" + Attribute("value", view.value) + " selected=\"selected\">" + Escaped(view.value) + "</option>";
    }
    return html + "</select>";
}

std::string Control(const PageElement& element) {
    const ControlView view = ViewOf(element);
    const std::string opening = Attribute("data-param", view.name) + FlexBasis(element.item.widthPercentage);
    // A check box stands before its text, inside one label element, so a click on the text toggles
    // it too. The other shapes put their label first and share the code below.
    if (view.shape == ControlShape::Check) {
        return "<div class=\"control check\"" + opening + "><label><input type=\"checkbox\"" +
               (view.checked ? " checked=\"checked\"" : "") + "/> " + Escaped(view.label) + "</label></div>\n";
    }
    // The title repeats the whole label because the stylesheet cuts a long one off with an
    // ellipsis.
    std::string html = "<div class=\"control\"" + opening + "><span class=\"label\"" +
                       FlexBasis(element.item.labelPercentage) + Attribute("title", view.label) + ">" +
                       Escaped(view.label) + "</span>";
    switch (view.shape) {
        case ControlShape::Number: html += NumberInputs(view, XSI::Parameter(element.parameter)); break;
        case ControlShape::List: html += ListSelect(element, view); break;
        case ControlShape::Browser:
            html += "<input type=\"text\"" + Attribute("value", view.value) + "/>";
            html += "<button type=\"button\" class=\"browse\"" +
                    Attribute("title", view.folder ? "Choose a folder" : "Choose a file") + ">...</button>";
            break;
        case ControlShape::Text: html += "<input type=\"text\"" + Attribute("value", view.value) + "/>"; break;
        // Already returned above; listed so that the switch names each shape.
        case ControlShape::Check: break;
    }
    return html + "</div>\n";
}

// Declared ahead because Children and Element call each other.
std::string Element(const PageElement& element);

std::string Children(const PageElement& element) {
    std::string html;
    for (const PageElement& child : element.children) html += Element(child);
    return html;
}

std::string Element(const PageElement& element) {
    switch (element.item.kind) {
        case LayoutItemKind::Group:
            // An empty label gives no legend, which leaves the frame's top line unbroken.
            return "<fieldset class=\"group\"" + FlexBasis(element.item.widthPercentage) + ">" +
                   (element.label.empty() ? "" : "<legend>" + Escaped(element.label) + "</legend>") + "\n" +
                   Children(element) + "</fieldset>\n";
        case LayoutItemKind::Row: return "<div class=\"row\">\n" + Children(element) + "</div>\n";
        case LayoutItemKind::Item:
        case LayoutItemKind::EnumControl: return Control(element);
        case LayoutItemKind::Button:
            return "<button type=\"button\"" + Attribute("data-button", element.item.name) + ">" + Escaped(element.label) +
                   "</button>\n";
        case LayoutItemKind::StaticText: return "<p class=\"static\">" + Escaped(element.label) + "</p>\n";
        case LayoutItemKind::Spacer:
            return "<div class=\"spacer\"" +
                   Attribute("style", "width: " + std::to_string(element.item.width) + "px; height: " +
                                          std::to_string(element.item.height) + "px") +
                   "></div>\n";
        // The tab's own label is not drawn here, as PageHtml puts it in the tab bar.
        case LayoutItemKind::Tab: return Children(element);
        // The nesting is already in the children, so end markers add nothing.
        case LayoutItemKind::EndGroup:
        case LayoutItemKind::EndRow: return "";
    }
    return "";
}

}  // namespace

std::string PageHtml(const std::string& title, const std::vector<PageElement>& tabs) {
    std::string style = kStyle;
    // Collected apart so that every radio button comes before every panel: the "~" in the rules
    // below matches only later siblings. The ids are numbered from 1 ("tab-1" with "panel-1") and
    // not made from labels, which may repeat or hold blanks.
    std::string tabBar, panels;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const std::string id = "tab-" + std::to_string(i + 1);
        // Each tab's radio button shows its panel; the first is checked.
        style += "#" + id + ":checked ~ #panel-" + std::to_string(i + 1) + " { display: block; }\n";
        tabBar += "<input type=\"radio\" name=\"tab\"" + Attribute("id", id) + (i == 0 ? " checked=\"checked\"" : "") +
                  "/><label" + Attribute("for", id) + ">" + Escaped(tabs[i].label) + "</label>\n";
        panels += "<section class=\"panel\"" + Attribute("id", "panel-" + std::to_string(i + 1)) +
                  Attribute("data-tab", tabs[i].label) + ">\n" + Element(tabs[i]) + "</section>\n";
    }
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" + Escaped(title) +
           "</title>\n<style>" + style + "</style>\n</head>\n<body>\n<main class=\"page\">\n<h1 class=\"caption\">" +
           Escaped(title) + "</h1>\n<div class=\"tabs\">\n" + tabBar + panels + "</div>\n</main>\n</body>\n</html>\n";
}

}  // namespace ostrake::cli
