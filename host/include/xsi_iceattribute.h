#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "xsi_math.h"
#include "xsi_siobject.h"
#include "xsi_status.h"

namespace XSI {

enum siICENodeDataType {
    siICENodeDataBool = 0x1,
    siICENodeDataLong = 0x2,
    siICENodeDataFloat = 0x4,
    siICENodeDataVector3 = 0x10,
};

// The values of an ICE attribute, one element per point. A constant array holds one value that
// every index reads (its first element). The array keeps the attribute's data alive and copies
// nothing.
template <typename T>
class CICEAttributeDataArray {
public:
    CICEAttributeDataArray() = default;

    int GetCount() const { return count_; }
    bool IsConstant() const { return constant_; }
    T operator[](int index) const;

private:
    friend class ICEAttribute;

    std::shared_ptr<const void> owner_;
    const float* values_ = nullptr;
    int count_ = 0;
    bool constant_ = false;
};

template <>
inline float CICEAttributeDataArray<float>::operator[](int index) const {
    return values_[constant_ ? 0 : static_cast<size_t>(index)];
}

template <>
inline MATH::CVector3f CICEAttributeDataArray<MATH::CVector3f>::operator[](int index) const {
    const float* v = values_ + 3 * (constant_ ? 0 : static_cast<size_t>(index));
    return MATH::CVector3f(v[0], v[1], v[2]);
}

using CICEAttributeDataArrayFloat = CICEAttributeDataArray<float>;
using CICEAttributeDataArrayVector3f = CICEAttributeDataArray<MATH::CVector3f>;

// One ICE attribute of a geometry, by name (SIObject::GetName).
class ICEAttribute : public SIObject {
public:
    ICEAttribute() = default;
    ICEAttribute(const CRef& ref);

    siICENodeDataType GetDataType() const;
    bool IsConstant() const;
    // The number of elements that its data array reads.
    int GetElementCount() const;
    // The values, into an array of the attribute's type; an array of another type fails and
    // is left empty.
    CStatus GetDataArray(CICEAttributeDataArrayFloat& values) const;
    CStatus GetDataArray(CICEAttributeDataArrayVector3f& values) const;

private:
    template <typename T>
    CStatus Fill(CICEAttributeDataArray<T>& values, siICENodeDataType type) const;
};

}  // namespace XSI
