/*
 * Loads plug-ins from shared libraries or through a given resolver, runs their load entries, and
 * later calls their exported callbacks by name. Both loaders end in Register, which collects what
 * the load entry tells its registrar in a pending map, then moves it into the list of loaded
 * plug-ins and fills the menus. RunCallback carries each later callback: it makes a context node
 * in the session document, calls the symbol and copies the attributes back. Lookups walk the list
 * in load order, so the earliest match wins. The list and the pending map are unguarded static
 * state, so calls must not overlap between threads.
 */
#include "plugins/plugin_host.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>

#include "document/node_access.h"
#include "xsi_menu.h"
#include "xsi_pluginregistrar.h"

namespace XSI::host {
namespace {

// In a sanitizer build an unloaded plug-in stays mapped: the leak check at exit then names the
// plug-in's own functions in its reports, and never meets thread-local blocks of a library that
// is gone.
#ifdef OSTRAKE_SANITIZED
constexpr int kKeepUnloadedMapped = RTLD_NODELETE;
#else
// Zero adds nothing to the dlopen flags, so dlclose is free to unmap the library.
constexpr int kKeepUnloadedMapped = 0;
#endif

using LoadEntry = CStatus (*)(PluginRegistrar&);
using UnloadEntry = CStatus (*)(const PluginRegistrar&);
using ItemEntry = CStatus (*)(CRef&);

// menus[i] is the node of registration.menus[i]; loops below index both with one counter, so the
// two must keep the same length and order.
struct LoadedPlugin {
    // For an in-process plug-in this holds the name given to LoadPluginWith.
    std::string path;
    void* library = nullptr;  // dlopen handle, or null for an in-process plug-in
    // For a library this calls dlsym on the handle, so it must not be used once the library is
    // closed.
    SymbolResolver resolve;
    // Kept after loading because the unload entry is handed the same registrar node.
    ObjectId registrar = kNoObject;
    PluginRegistration registration;
    std::vector<ObjectId> menus;  // one node per registered menu, in registration order
};

std::vector<LoadedPlugin>& Plugins() {
    static std::vector<LoadedPlugin> plugins;
    return plugins;
}

// What the registrars of plug-ins being loaded were given, by registrar node.
std::map<ObjectId, PluginRegistration>& PendingRegistrations() {
    // An entry lives only while its plug-in's load entry runs. The registrar methods find their
    // target here, so outside that time they return InvalidArgument.
    static std::map<ObjectId, PluginRegistration> pending;
    return pending;
}


// Runs one exported callback with a fresh context node, and copies back what it left there.
bool RunCallback(const LoadedPlugin& plugin, const std::string& symbol, CallbackContext& context, CStatus& result) {
    // The symbol is looked up before anything is created, so a false return leaves the context and
    // the result as they were.
    auto entry = reinterpret_cast<ItemEntry>(plugin.resolve(symbol));
    if (!entry) return false;

    Document& session = SessionDocument();
    ObjectId id = session.Add(NodeClass::Context, symbol, "Context", kNoObject);
    {
        Node& node = session.At(id);
        node.source = context.source.ObjectId();
        node.sourceDocument = context.source.DocumentId();
        node.eventId = context.eventId;
        for (const CallbackAttribute& attribute : context.attributes) node.attributes.push_back({attribute.name, attribute.value});
    }
    // The callback gets a reference to the node, not the CallbackContext, so what it sets must be
    // read back from the node afterwards.
    CRef ref = session.Ref(id);
    result = entry(ref);

    // The callback may have added nodes; look the context up again.
    Node& node = session.At(id);
    // Replaced as a whole: the caller's own attributes come back too, as far as the callback left
    // them in the node.
    context.attributes.clear();
    for (const ContextAttribute& attribute : node.attributes) context.attributes.push_back({attribute.name, attribute.value});
    // The node is marked dead, not removed, and its attributes are dropped because the caller's
    // context now has them.
    node.alive = false;
    node.attributes.clear();
    return true;
}

// Empties a menu and lets its plug-in fill it again.
void BuildMenu(const LoadedPlugin& plugin, ObjectId menu) {
    Document& session = SessionDocument();
    // The old items are marked dead while the child list still names them; clearing the list first
    // would leave them alive with no menu.
    for (ObjectId item : session.At(menu).children) session.At(item).alive = false;
    session.At(menu).children.clear();
    CallbackContext context;
    context.source = session.Ref(menu);
    // A missing or failing Init callback is no error here; without one the menu simply stays
    // empty.
    CStatus ignored;
    RunCallback(plugin, CallbackSymbol(session.At(menu).name, "Init"), context, ignored);
}

// Shared end of both loaders. On failure nothing joins the list, and closing a library is left to
// the caller.
bool Register(LoadedPlugin plugin, std::string& error) {
    auto load = reinterpret_cast<LoadEntry>(plugin.resolve("XSILoadPlugin"));
    if (!load) {
        error = "the plug-in exports no XSILoadPlugin entry";
        return false;
    }
    Document& session = SessionDocument();
    plugin.registrar = session.Add(NodeClass::PluginRegistrar, "", "PluginRegistrar", kNoObject);
    // The entry must exist before the load entry runs, or each registration made there would be
    // refused.
    PendingRegistrations()[plugin.registrar] = PluginRegistration();
    PluginRegistrar registrar(session.Ref(plugin.registrar));
    CStatus status = load(registrar);
    // Taken out and erased before the status is checked, so a failed load leaves no pending entry
    // behind.
    plugin.registration = std::move(PendingRegistrations()[plugin.registrar]);
    PendingRegistrations().erase(plugin.registrar);
    if (!status.Succeeded()) {
        error = "the plug-in's load entry failed";
        return false;
    }
    // No registrar method below records a name. It is read from the registrar node, which was
    // created with an empty one.
    plugin.registration.name = session.At(plugin.registrar).name;
    for (const MenuRegistration& menu : plugin.registration.menus) {
        plugin.menus.push_back(session.Add(NodeClass::Menu, menu.name, "Menu", kNoObject));
    }
    // The plug-in joins the list before its menus are built, so its Init callbacks can already be
    // served by lookups such as FindLoadedSymbol. The moved-from local must not be used after
    // this.
    Plugins().push_back(std::move(plugin));
    const LoadedPlugin& loaded = Plugins().back();
    for (ObjectId menu : loaded.menus) BuildMenu(loaded, menu);
    return true;
}

// Compares the full registered name, blanks included. When two plug-ins register the same name,
// the one loaded first owns it. The pointer holds only until the list changes.
const LoadedPlugin* OwnerOf(const std::string& item) {
    for (const LoadedPlugin& plugin : Plugins()) {
        const std::vector<std::string>& properties = plugin.registration.properties;
        if (std::find(properties.begin(), properties.end(), item) != properties.end()) return &plugin;
    }
    return nullptr;
}

// Dynamic menus are filled again each time they are shown.
void RebuildDynamicMenus() {
    for (const LoadedPlugin& plugin : Plugins()) {
        for (size_t i = 0; i < plugin.menus.size(); ++i) {
            if (plugin.registration.menus[i].dynamic) BuildMenu(plugin, plugin.menus[i]);
        }
    }
}

}  // namespace

bool LoadPluginLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes unresolved functions fail here and not at a first call; RTLD_LOCAL keeps one
    // plug-in's exports from satisfying another's, as they all export the same entry names.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepUnloadedMapped);
    if (!library) {
        // dlerror describes the latest failure and clears it, so it is read before any other dl
        // call.
        const char* reason = dlerror();
        error = "cannot load plug-in " + path + ": " + (reason ? reason : "unknown error");
        return false;
    }
    LoadedPlugin plugin;
    plugin.path = path;
    plugin.library = library;
    plugin.resolve = [library](const std::string& name) { return dlsym(library, name.c_str()); };
    if (!Register(std::move(plugin), error)) {
        // Puts the path in front of the reason that Register left in the same string.
        error = "cannot load plug-in " + path + ": " + error;
        dlclose(library);
        return false;
    }
    return true;
}

// The library handle stays null, so unloading closes nothing. The resolver is kept and called
// until then.
bool LoadPluginWith(const std::string& name, SymbolResolver resolver, std::string& error) {
    LoadedPlugin plugin;
    plugin.path = name;
    plugin.resolve = std::move(resolver);
    return Register(std::move(plugin), error);
}

void UnloadPlugins() {
    Document& session = SessionDocument();
    for (LoadedPlugin& plugin : Plugins()) {
        // The unload entry is optional and its status is ignored. It has to run before the library
        // is closed below.
        if (auto unload = reinterpret_cast<UnloadEntry>(plugin.resolve("XSIUnloadPlugin"))) {
            PluginRegistrar registrar(session.Ref(plugin.registrar));
            unload(registrar);
        }
        for (ObjectId menu : plugin.menus) {
            for (ObjectId item : session.At(menu).children) session.At(item).alive = false;
            session.At(menu).alive = false;
        }
        if (plugin.library) dlclose(plugin.library);
    }
    Plugins().clear();
}

bool IsPropertyTypeRegistered(const std::string& type) { return OwnerOf(type) != nullptr; }

// In load order, then registration order; a type registered twice is listed twice.
std::vector<std::string> RegisteredPropertyTypes() {
    std::vector<std::string> types;
    for (const LoadedPlugin& plugin : Plugins()) {
        types.insert(types.end(), plugin.registration.properties.begin(), plugin.registration.properties.end());
    }
    return types;
}

// Returns copies, which stay usable after the plug-ins are unloaded.
std::vector<PluginRegistration> LoadedPlugins() {
    std::vector<PluginRegistration> registrations;
    for (const LoadedPlugin& plugin : Plugins()) registrations.push_back(plugin.registration);
    return registrations;
}

std::vector<MenuEntry> MenuEntries() {
    // Must come before the items are read, since a rebuild replaces the item nodes of dynamic
    // menus.
    RebuildDynamicMenus();
    const Document& session = SessionDocument();
    std::vector<MenuEntry> entries;
    for (const LoadedPlugin& plugin : Plugins()) {
        for (size_t i = 0; i < plugin.menus.size(); ++i) {
            for (const CRef& item : Menu(session.Ref(plugin.menus[i])).GetItems()) {
                MenuItem menuItem(item);
                entries.push_back({plugin.registration.menus[i].anchor, plugin.registration.menus[i].name,
                                   menuItem.GetName().Str(), menuItem.GetCallback().Str()});
            }
        }
    }
    return entries;
}

bool ChooseMenuItem(const std::string& label, CStatus& result) {
    RebuildDynamicMenus();
    const Document& session = SessionDocument();
    for (const LoadedPlugin& plugin : Plugins()) {
        for (ObjectId menu : plugin.menus) {
            for (const CRef& item : Menu(session.Ref(menu)).GetItems()) {
                MenuItem menuItem(item);
                if (menuItem.GetName().Str() != label) continue;
                CallbackContext context;
                context.source = item;
                // The first matching label decides, even if its callback is missing; later items
                // of that label are not tried. The callback's name is used as the item gives it,
                // without the "<item>_" prefix.
                return RunCallback(plugin, menuItem.GetCallback().Str(), context, result);
            }
        }
    }
    return false;
}

// Only the space character is dropped, and only from the item: "My Tool" and "MyTool" both give
// "MyTool_Init" for "Init".
std::string CallbackSymbol(const std::string& item, const std::string& callback) {
    std::string symbol;
    for (char c : item) {
        if (c != ' ') symbol += c;
    }
    return symbol + "_" + callback;
}

void* FindLoadedSymbol(const std::string& name) {
    for (const LoadedPlugin& plugin : Plugins()) {
        if (void* symbol = plugin.resolve(name)) return symbol;
    }
    return nullptr;
}

// A missing attribute gives an empty value, so a caller can't tell it from one that was set empty.
// The first of several with one name counts.
CValue CallbackContext::Attribute(const std::string& name) const {
    for (const CallbackAttribute& attribute : attributes) {
        if (attribute.name == name) return attribute.value;
    }
    return CValue();
}

bool RunItemCallback(const std::string& item, const std::string& callback, CallbackContext& context,
                     CStatus& result) {
    // Only the owner is asked for the symbol, even when another plug-in exports the same one.
    const LoadedPlugin* plugin = OwnerOf(item);
    if (!plugin) return false;
    return RunCallback(*plugin, CallbackSymbol(item, callback), context, result);
}

}  // namespace XSI::host

namespace XSI {
using namespace host;

PluginRegistrar::PluginRegistrar(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::PluginRegistrar})) {}

namespace {

// The registration that a registrar of a plug-in being loaded fills, or nullptr.
PluginRegistration* RegistrationOf(const CRef& registrar) {
    // The object id alone is enough as a key because Register creates the registrars in the
    // session document.
    auto found = PendingRegistrations().find(registrar.ObjectId());
    if (!Resolve(registrar) || found == PendingRegistrations().end()) return nullptr;
    return &found->second;
}

// Common path of the registrar methods: the change runs at once on the pending entry, or not at
// all. Put methods overwrite earlier values, Register methods append.
template <typename Change>
CStatus Note(const CRef& registrar, Change change) {
    PluginRegistration* registration = RegistrationOf(registrar);
    if (!registration) return CStatus::InvalidArgument;
    change(*registration);
    return CStatus::OK;
}

}  // namespace

CStatus PluginRegistrar::PutAuthor(const CString& author) {
    return Note(ref_, [&](PluginRegistration& r) { r.author = author.Str(); });
}
CStatus PluginRegistrar::PutEmail(const CString& email) {
    return Note(ref_, [&](PluginRegistration& r) { r.email = email.Str(); });
}
CStatus PluginRegistrar::PutURL(const CString& url) {
    return Note(ref_, [&](PluginRegistration& r) { r.url = url.Str(); });
}
CStatus PluginRegistrar::PutVersion(int major, int minor) {
    return Note(ref_, [&](PluginRegistration& r) {
        r.majorVersion = major;
        r.minorVersion = minor;
    });
}
CStatus PluginRegistrar::RegisterProperty(const CString& name) {
    return Note(ref_, [&](PluginRegistration& r) { r.properties.push_back(name.Str()); });
}
// Only records the menu; Register makes its node after the load entry has succeeded.
CStatus PluginRegistrar::RegisterMenu(int anchor, const CString& name, bool displayName, bool dynamic) {
    return Note(ref_, [&](PluginRegistration& r) { r.menus.push_back({anchor, name.Str(), displayName, dynamic}); });
}

}  // namespace XSI
