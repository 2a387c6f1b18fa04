/*
 * Plays a user's steps on a property page by running callbacks of the plug-in that registered the
 * property's type. Every step that passes its checks ends in SendEvent, which runs PPGEvent and
 * counts a redraw if asked. Redraw counts and layout nodes sit in two static maps whose entries
 * outlive a closed page.
 */
#include "plugins/property_pages.h"

#include <map>
#include <utility>

#include "document/node_access.h"
#include "plugins/plugin_host.h"
#include "xsi_context.h"
#include "xsi_parameter.h"

namespace XSI::host {
namespace {

using PropertyKey = std::pair<uint32_t, uint32_t>;

// Object ids alone could clash between documents, so the document id is part of the key.
PropertyKey KeyOf(const CRef& property) { return {property.DocumentId(), property.ObjectId()}; }

std::map<PropertyKey, int>& Redraws() {
    static std::map<PropertyKey, int> redraws;
    return redraws;
}

// Each property's page layout, made when its page first opens and laid out anew at each opening.
std::map<PropertyKey, ObjectId>& Layouts() {
    static std::map<PropertyKey, ObjectId> layouts;
    return layouts;
}

// The property picks the plug-in and the redraw count; the source is what the callback sees, such
// as the changed parameter.
CStatus SendEvent(const CRef& property, const CRef& source, int eventId, std::vector<CallbackAttribute> attributes) {
    const Node* node = Resolve(property);
    if (!node) return CStatus::InvalidArgument;
    CallbackContext context;
    context.source = source;
    context.eventId = eventId;
    context.attributes = std::move(attributes);
    CStatus result;
    // A type without a PPGEvent callback is no failure.
    if (!RunItemCallback(node->type, "PPGEvent", context, result)) return CStatus::OK;
    if (static_cast<bool>(context.Attribute("Refresh"))) {
        ++Redraws()[KeyOf(property)];
    }
    return result;
}

}  // namespace

CStatus OpenPropertyPage(const CRef& property) {
    const Node* node = Resolve(property);
    if (!node) return CStatus::InvalidArgument;
    Document& session = SessionDocument();
    // try_emplace keeps a known layout, so reopening a page reuses its node.
    auto [known, added] = Layouts().try_emplace(KeyOf(property), kNoObject);
    if (added) known->second = session.Add(NodeClass::Layout, node->name, "PPGLayout", kNoObject);
    const ObjectId layout = known->second;
    CallbackContext context;
    // DefineLayout gets the layout as its source, not the property.
    context.source = session.Ref(layout);
    CStatus result;
    RunItemCallback(node->type, "DefineLayout", context, result);
    return SendEvent(property, property, PPGEventContext::siOnInit, {});
}

CStatus ChangeParameter(const CRef& parameter, const CValue& value) {
    Parameter target(parameter);
    if (!target.IsValid()) return CStatus::InvalidArgument;
    // The value is set before the event, so the callback reads the new one; a refused value sends
    // no event.
    CStatus status = target.PutValue(value);
    if (!status.Succeeded()) return status;
    return SendEvent(target.GetParent(), parameter, PPGEventContext::siParameterChange, {});
}

CStatus PressButton(const CRef& property, const std::string& button) {
    return SendEvent(property, property, PPGEventContext::siButtonClicked, {{"Button", CValue(CString(button))}});
}

CStatus ClosePropertyPage(const CRef& property) {
    return SendEvent(property, property, PPGEventContext::siOnClosed, {});
}

int PageRedrawCount(const CRef& property) {
    auto found = Redraws().find(KeyOf(property));
    return found == Redraws().end() ? 0 : found->second;
}

CRef PageLayoutOf(const CRef& property) {
    auto found = Layouts().find(KeyOf(property));
    return found == Layouts().end() ? CRef() : SessionDocument().Ref(found->second);
}

}  // namespace XSI::host
