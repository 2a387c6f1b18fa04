#include "plugins/plugin_host.h"

#include <dlfcn.h>

#include <algorithm>

#include "document/node_access.h"
#include "xsi_pluginregistrar.h"

namespace XSI::host {
namespace {

using LoadEntry = CStatus (*)(PluginRegistrar&);
using UnloadEntry = CStatus (*)(const PluginRegistrar&);
using ItemEntry = CStatus (*)(CRef&);

struct LoadedPlugin {
    std::string path;
    void* library = nullptr;  // dlopen handle, or null for an in-process plug-in
    SymbolResolver resolve;
    ObjectId registrar = kNoObject;
    std::vector<std::string> properties;
};

std::vector<LoadedPlugin>& Plugins() {
    static std::vector<LoadedPlugin> plugins;
    return plugins;
}

std::string ItemSymbol(const std::string& item, const std::string& callback) {
    std::string symbol;
    for (char c : item) {
        if (c != ' ') symbol += c;
    }
    return symbol + "_" + callback;
}

bool Register(LoadedPlugin plugin, std::string& error) {
    auto load = reinterpret_cast<LoadEntry>(plugin.resolve("XSILoadPlugin"));
    if (!load) {
        error = "the plug-in exports no XSILoadPlugin entry";
        return false;
    }
    Document& session = SessionDocument();
    plugin.registrar = session.Add(NodeClass::PluginRegistrar, "", "PluginRegistrar", kNoObject);
    PluginRegistrar registrar(session.Ref(plugin.registrar));
    CStatus status = load(registrar);
    if (!status.Succeeded()) {
        error = "the plug-in's load entry failed";
        return false;
    }
    for (const ContextAttribute& attribute : session.At(plugin.registrar).attributes) {
        if (attribute.name == "RegisterProperty") plugin.properties.push_back(attribute.value.GetAsText().Str());
    }
    Plugins().push_back(std::move(plugin));
    return true;
}

const LoadedPlugin* OwnerOf(const std::string& item) {
    for (const LoadedPlugin& plugin : Plugins()) {
        if (std::find(plugin.properties.begin(), plugin.properties.end(), item) != plugin.properties.end()) {
            return &plugin;
        }
    }
    return nullptr;
}

}  // namespace

bool LoadPluginLibrary(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        error = "cannot load plug-in " + path + ": " + (reason ? reason : "unknown error");
        return false;
    }
    LoadedPlugin plugin;
    plugin.path = path;
    plugin.library = library;
    plugin.resolve = [library](const std::string& name) { return dlsym(library, name.c_str()); };
    if (!Register(std::move(plugin), error)) {
        error = "cannot load plug-in " + path + ": " + error;
        dlclose(library);
        return false;
    }
    return true;
}

bool LoadPluginWith(const std::string& name, SymbolResolver resolver, std::string& error) {
    LoadedPlugin plugin;
    plugin.path = name;
    plugin.resolve = std::move(resolver);
    return Register(std::move(plugin), error);
}

void UnloadPlugins() {
    Document& session = SessionDocument();
    for (LoadedPlugin& plugin : Plugins()) {
        if (auto unload = reinterpret_cast<UnloadEntry>(plugin.resolve("XSIUnloadPlugin"))) {
            PluginRegistrar registrar(session.Ref(plugin.registrar));
            unload(registrar);
        }
        if (plugin.library) dlclose(plugin.library);
    }
    Plugins().clear();
}

bool IsPropertyTypeRegistered(const std::string& type) { return OwnerOf(type) != nullptr; }

std::vector<std::string> RegisteredPropertyTypes() {
    std::vector<std::string> types;
    for (const LoadedPlugin& plugin : Plugins()) types.insert(types.end(), plugin.properties.begin(), plugin.properties.end());
    return types;
}

CValue CallbackContext::Attribute(const std::string& name) const {
    for (const CallbackAttribute& attribute : attributes) {
        if (attribute.name == name) return attribute.value;
    }
    return CValue();
}

bool RunItemCallback(const std::string& item, const std::string& callback, CallbackContext& context,
                     CStatus& result) {
    const LoadedPlugin* plugin = OwnerOf(item);
    if (!plugin) return false;
    auto entry = reinterpret_cast<ItemEntry>(plugin->resolve(ItemSymbol(item, callback)));
    if (!entry) return false;

    Document& session = SessionDocument();
    ObjectId id = session.Add(NodeClass::Context, callback, "Context", kNoObject);
    {
        Node& node = session.At(id);
        node.source = context.source.ObjectId();
        node.sourceDocument = context.source.DocumentId();
        node.eventId = context.eventId;
        for (const CallbackAttribute& attribute : context.attributes) node.attributes.push_back({attribute.name, attribute.value});
    }
    CRef ref = session.Ref(id);
    result = entry(ref);

    // The callback may have added nodes; look the context up again.
    Node& node = session.At(id);
    context.attributes.clear();
    for (const ContextAttribute& attribute : node.attributes) context.attributes.push_back({attribute.name, attribute.value});
    node.alive = false;
    node.attributes.clear();
    return true;
}

}  // namespace XSI::host

namespace XSI {
using namespace host;

PluginRegistrar::PluginRegistrar(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::PluginRegistrar})) {}

namespace {
CStatus Note(const CRef& registrar, const char* what, const CValue& value) {
    Node* node = Resolve(registrar);
    if (!node) return CStatus::InvalidArgument;
    node->attributes.push_back({what, value});
    return CStatus::OK;
}
}  // namespace

CStatus PluginRegistrar::PutAuthor(const CString& author) { return Note(ref_, "Author", author); }
CStatus PluginRegistrar::PutEmail(const CString& email) { return Note(ref_, "Email", email); }
CStatus PluginRegistrar::PutURL(const CString& url) { return Note(ref_, "URL", url); }
CStatus PluginRegistrar::PutVersion(int major, int minor) {
    return Note(ref_, "Version", CString(std::to_string(major) + "." + std::to_string(minor)));
}
CStatus PluginRegistrar::RegisterProperty(const CString& name) { return Note(ref_, "RegisterProperty", name); }
CStatus PluginRegistrar::RegisterMenu(int /*anchor*/, const CString& name, bool /*displayName*/, bool /*dynamic*/) {
    return Note(ref_, "RegisterMenu", name);
}

}  // namespace XSI
