#pragma once
#include <cstdint>
#include <vector>

#include "xsi_string.h"

namespace XSI {

// A cheap handle on a host object: the document that holds it and its id there.
// A handle whose document is gone, or that was never set, is not valid.
class CRef {
public:
    CRef() = default;
    CRef(uint32_t document, uint32_t object) : document_(document), object_(object) {}

    bool IsValid() const;
    // The object's full name ("Scene_Root.Ostrake"), empty for an invalid handle.
    CString GetAsText() const;

    uint32_t DocumentId() const { return document_; }
    uint32_t ObjectId() const { return object_; }

    friend bool operator==(const CRef& a, const CRef& b) {
        return a.document_ == b.document_ && a.object_ == b.object_;
    }

private:
    uint32_t document_ = 0;
    uint32_t object_ = 0;
};

// An ordered list of handles, as the host returns them.
class CRefArray {
public:
    CRefArray() = default;

    int GetCount() const { return static_cast<int>(items_.size()); }
    void Add(const CRef& item) { items_.push_back(item); }
    void Clear() { items_.clear(); }
    const CRef& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    CRef GetItem(int index) const { return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)] : CRef(); }
    // The first item of that name (exact, case-sensitive), or an invalid handle.
    CRef GetItem(const CString& name) const;

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<CRef> items_;
};

}  // namespace XSI
