#pragma once
#include "xsi_siobject.h"

namespace XSI {

// One entry of a menu; choosing it runs its callback.
class MenuItem : public SIObject {
public:
    MenuItem() = default;
    MenuItem(const CRef& ref);

    CString GetCallback() const;
};

// A menu that a plug-in registered, handed to its "<menu>_Init" callback to be filled.
class Menu : public SIObject {
public:
    Menu() = default;
    Menu(const CRef& ref);

    // Adds an item labelled `label` whose choice calls the plug-in's exported callback of
    // that name (with a context whose source is the item).
    CStatus AddCallbackItem(const CString& label, const CString& callback, MenuItem& item);
    CRefArray GetItems() const;
};

}  // namespace XSI
