#pragma once
#include "../standin.h"
#include <functional>
#include <string>
#include <vector>

#include "xsi_ref.h"
#include "xsi_status.h"
#include "xsi_value.h"

// How the stand-in host loads plug-ins and calls their callbacks. A plug-in exports its entry
// points with C linkage; an item's callbacks are found by the host's naming rule: the item's
// name without blanks, "_", the callback's name ("Ostrake_Define").
namespace XSI::host {

using SymbolResolver = std::function<void*(const std::string& name)>;

// Loads a plug-in library, runs its load entry and builds the menus it registered. On failure
// `error` says why.
bool LoadPluginLibrary(const std::string& path, std::string& error);
// The same for a plug-in already in the process, whose symbols the resolver finds.
bool LoadPluginWith(const std::string& name, SymbolResolver resolver, std::string& error);
// Runs every plug-in's unload entry and forgets them.
void UnloadPlugins();

// The exported name of an item's callback by the naming rule ("Velorin Renderer", "Init" gives
// "VelorinRenderer_Init").
std::string CallbackSymbol(const std::string& item, const std::string& callback);
// A symbol exported by one of the loaded plug-ins, or nullptr: what a host tool that calls an
// item's callbacks itself (the render view) resolves them with.
void* FindLoadedSymbol(const std::string& name);

bool IsPropertyTypeRegistered(const std::string& type);
std::vector<std::string> RegisteredPropertyTypes();

struct MenuRegistration {
    int anchor = 0;
    std::string name;
    bool displayName = true;
    bool dynamic = true;
};

// What a plug-in's load entry gave the registrar.
struct PluginRegistration {
    std::string name, author, email, url;
    int majorVersion = 0, minorVersion = 0;
    std::vector<std::string> properties;
    std::vector<MenuRegistration> menus;
};

// The registrations of the loaded plug-ins, in load order.
std::vector<PluginRegistration> LoadedPlugins();

// One item of a plug-in's menu, as the host shows it at the menu's anchor.
struct MenuEntry {
    int anchor = 0;
    std::string menu;
    std::string label;
    std::string callback;
};

// The items of every loaded plug-in's menus. A menu is filled by its "<menu>_Init" callback
// (with a context whose source is the menu): once at load, or each time it is shown when it was
// registered as dynamic.
std::vector<MenuEntry> MenuEntries();
// Chooses the first menu item of that label: runs the item's callback with a context whose
// source is the item. False when no menu has such an item or its plug-in lacks the callback;
// `result` is the callback's status otherwise.
bool ChooseMenuItem(const std::string& label, CStatus& result);

struct CallbackAttribute {
    std::string name;
    CValue value;
};

// What the host hands to one callback, and what the callback left in it.
struct CallbackContext {
    CRef source;
    int eventId = 0;
    std::vector<CallbackAttribute> attributes;

    CValue Attribute(const std::string& name) const;
};

// Runs "<item>_<callback>" of the plug-in that registered the item. False when no loaded
// plug-in exports it; `result` is the callback's status otherwise.
bool RunItemCallback(const std::string& item, const std::string& callback, CallbackContext& context,
                     CStatus& result);

}  // namespace XSI::host
