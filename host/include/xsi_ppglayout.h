#pragma once
#include "xsi_siobject.h"

namespace XSI {

// Control types that PPGLayout::AddItem and AddEnumControl take.
inline constexpr char siControlCombo[] = "Combo";
inline constexpr char siControlFilePath[] = "FilePath";
inline constexpr char siControlFolder[] = "Folder";

// Attribute names of PPGItem::PutAttribute.
inline constexpr char siUIFileFilter[] = "FileFilter";
inline constexpr char siUIOpenFile[] = "OpenFile";
inline constexpr char siUIFileMustExist[] = "FileMustExist";
inline constexpr char siUINoSlider[] = "NoSlider";

// One entry of a page layout: a tab, a group, a row mark, a control, a button, a spacer or a
// static text. The item stays where it was added; its settings are kept with it.
class PPGItem {
public:
    PPGItem() = default;
    PPGItem(const CRef& layout, int index) : layout_(layout), index_(index) {}

    bool IsValid() const;
    // The share of the item's width given to its label, in percent.
    CStatus PutLabelPercentage(int percentage);
    // The share of the row's width given to the item, in percent.
    CStatus PutWidthPercentage(int percentage);
    CStatus PutAttribute(const CString& name, const CValue& value);
    // A list control's items, pairs of label and value as AddEnumControl takes them, put in
    // place of those it had (a list that depends on the scene, refreshed as the page opens).
    CStatus PutUIItems(const CValueArray& items);

private:
    CRef layout_;
    int index_ = -1;
};

// The layout of a property page, built by the property's DefineLayout callback. The host
// keeps the items in the order they were added and draws the page from them, leaving out the
// controls of parameters that are not inspectable (siNotInspectable).
class PPGLayout : public SIObject {
public:
    PPGLayout() = default;
    PPGLayout(const CRef& ref);

    CStatus Clear();
    PPGItem AddTab(const CString& name);
    PPGItem AddGroup(const CString& label = CString(), bool border = true, int width = 0);
    CStatus EndGroup();
    // The items between AddRow and EndRow share one line.
    CStatus AddRow();
    CStatus EndRow();
    // A control of the parameter of that script name; an empty label shows the host's default
    // label for it; the control type (or an attribute such as siUINoSlider) may be empty.
    PPGItem AddItem(const CString& scriptName, const CString& label = CString(), const CString& controlType = CString());
    // A list control; the items are pairs of label and value, one after the other.
    PPGItem AddEnumControl(const CString& scriptName, const CValueArray& items, const CString& label = CString(),
                           const CString& controlType = CString(siControlCombo));
    PPGItem AddButton(const CString& scriptName, const CString& label = CString());
    PPGItem AddSpacer(int width = 0, int height = 0);
    PPGItem AddStaticText(const CString& text, int width = 0, int height = 0);
    // The first item of that name (a parameter's or button's script name); invalid without one.
    PPGItem GetItem(const CString& name) const;
};

}  // namespace XSI
