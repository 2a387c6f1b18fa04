/*
 * Gives plug-ins the host's entry points: the log, the active scene and project, installation
 * paths and commands called by name. Commands take their arguments by position and first resolve
 * their target to a handle; adding a property then links a new node to that target and lets the
 * plug-in that defines the type fill it in.
 */
#include "xsi_application.h"

#include "document/node_access.h"
#include "document/message_log.h"
#include "plugins/plugin_host.h"
#include "plugins/property_pages.h"
#include "document/session.h"
#include "xsi_customproperty.h"

namespace XSI {
using namespace host;
namespace {

// The object a command argument names: a handle, or a name looked up in the active scene.
CRef CommandTarget(const CValue& argument) {
    // A valid handle wins over a name. The scene root is compared on its own before its children
    // are searched, and when several objects match, the first one found is taken.
    CRef ref = static_cast<CRef>(argument);
    if (ref.IsValid()) return ref;
    CString name = argument.GetAsText();
    X3DObject root(ActiveSceneRoot());
    if (root.GetName() == name) return root.GetRef();
    CRefArray found = root.FindChildren(name, CString(), CStringArray(), true);
    return found.GetCount() > 0 ? found[0] : CRef();
}

// An argument left out reads as an empty value, so commands can ask for a position without
// checking the count.
CValue Argument(const CValueArray& arguments, size_t index) {
    return index < arguments.size() ? arguments[index] : CValue();
}

CStatus AddProperty(const CValueArray& arguments, CValue& returned) {
    std::string preset = Argument(arguments, 0).GetAsText().Str();
    CRef target = CommandTarget(Argument(arguments, 1));
    std::string name = Argument(arguments, 3).GetAsText().Str();
    // Without a name in the fourth argument, the property is named after its preset.
    if (name.empty()) name = preset;
    if (!target.IsValid()) {
        AppendLog("SIAddProp: no object named \"" + Argument(arguments, 1).GetAsText().Str() + "\"", 2);
        return CStatus::InvalidArgument;
    }
    // Target and type are both checked before the document is touched, so a refused command leaves
    // no half-made node behind.
    if (!IsPropertyTypeRegistered(preset)) {
        AppendLog("SIAddProp: no loaded plug-in defines the property \"" + preset + "\"", 2);
        return CStatus::Fail;
    }
    Document& document = *DocumentOf(target);
    ObjectId id = document.Add(NodeClass::CustomProperty, name, preset, target.ObjectId());
    // The link goes both ways: the new node was given its owner in Add, and the owner lists the
    // node here.
    document.At(target.ObjectId()).properties.push_back(id);

    CallbackContext context;
    context.source = document.Ref(id);
    CStatus defined;
    // Define runs once the property is in place, as it reaches the new node through the context's
    // source.
    RunItemCallback(preset, "Define", context, defined);
    returned = CValue(document.Ref(id));
    return CStatus::OK;
}

}  // namespace

CStatus Application::LogMessage(const CString& message, siSeverityType severity) const {
    AppendLog(message.Str(), static_cast<int>(severity));
    return CStatus::OK;
}

Model Application::GetActiveSceneRoot() const { return Model(ActiveSceneRoot()); }

Project Application::GetActiveProject() const {
    const Document* document = FindDocument(ActiveDocumentId());
    return Project(document->Ref(document->project));
}

CStatus Application::ExecuteCommand(const CString& name, const CValueArray& arguments, CValue& returned) const {
    // The result is cleared first, so a failed command or one without a result does not leave the
    // caller's old value in it.
    returned = CValue();
    if (name == "SIAddProp") return AddProperty(arguments, returned);
    if (name == "InspectObj") {
        CRef target = CommandTarget(Argument(arguments, 0));
        if (!target.IsValid()) return CStatus::InvalidArgument;
        return OpenPropertyPage(target);
    }
    AppendLog("Unknown command: " + name.Str(), 2);
    return CStatus::MemberNotFound;
}

CString Application::GetInstallationPath(siInstallationPath path) const {
    return CString(InstallationPath(static_cast<int>(path)));
}

}  // namespace XSI
