/*
 * Reads the attributes of a point cloud through handles in the document. Each query looks the
 * attribute up afresh with Find, and GetDataArray then hands out a view of the cloud's own values
 * together with shared ownership of the cloud. Types have to match exactly, as nothing is
 * converted.
 */
#include "xsi_iceattribute.h"

#include "document/node_access.h"

namespace XSI {
using namespace host;
namespace {

// The attribute behind a handle, with the cloud that holds it.
struct AttributeAt {
    // Has to be held as long as `attribute` is used, since that is a plain pointer into this
    // cloud.
    std::shared_ptr<const PointCloudData> cloud;
    const IceAttribute* attribute = nullptr;
};

AttributeAt Find(const CRef& ref) {
    const Document* document = DocumentOf(ref);
    const Node* node = Resolve(ref);
    if (!document || !node || node->cls != NodeClass::IceAttribute) return {};
    // The attribute's node carries only an index; the values belong to the cloud on its parent
    // node.
    std::shared_ptr<const PointCloudData> cloud = document->At(node->parent).pointCloud;
    if (!cloud || node->attributeIndex < 0 || static_cast<size_t>(node->attributeIndex) >= cloud->attributes.size()) {
        return {};
    }
    const IceAttribute* attribute = &cloud->attributes[static_cast<size_t>(node->attributeIndex)];
    // Moving the shared pointer leaves the cloud where it is, so the address taken above stays
    // good.
    return {std::move(cloud), attribute};
}

siICENodeDataType TypeOf(IceAttribute::Kind kind) {
    switch (kind) {
        case IceAttribute::Kind::Vector3: return siICENodeDataVector3;
        case IceAttribute::Kind::Integer: return siICENodeDataLong;
        case IceAttribute::Kind::Boolean: return siICENodeDataBool;
        case IceAttribute::Kind::Float: break;
    }
    // Reached by Float, and by a kind outside the listed ones.
    return siICENodeDataFloat;
}

// A constant array reads its one value at every point; any other holds one value per element.
size_t ElementCount(const PointCloudData& cloud, const IceAttribute& attribute) {
    // One stored value in a cloud of 500 points counts as 500 elements. With no stored value the
    // count is 0, so that no reader looks for a value that is absent.
    if (attribute.constant) return attribute.StoredCount() > 0 ? cloud.PointCount() : 0;
    return attribute.StoredCount();
}

}  // namespace

ICEAttribute::ICEAttribute(const CRef& ref) : SIObject(ref, IsOfClass(ref, {NodeClass::IceAttribute})) {}

siICENodeDataType ICEAttribute::GetDataType() const {
    const AttributeAt at = Find(ref_);
    return at.attribute ? TypeOf(at.attribute->kind) : siICENodeDataFloat;
}

bool ICEAttribute::IsConstant() const {
    const AttributeAt at = Find(ref_);
    return at.attribute && at.attribute->constant;
}

int ICEAttribute::GetElementCount() const {
    const AttributeAt at = Find(ref_);
    return at.attribute ? static_cast<int>(ElementCount(*at.cloud, *at.attribute)) : 0;
}

template <typename T>
CStatus ICEAttribute::Fill(CICEAttributeDataArray<T>& values, siICENodeDataType type) const {
    // Cleared first, so that a failed call leaves an empty array and not the data of an earlier
    // one.
    values = CICEAttributeDataArray<T>();
    const AttributeAt at = Find(ref_);
    if (!at.attribute || TypeOf(at.attribute->kind) != type) return CStatus::Fail;
    values.values_ = at.attribute->values.data();
    values.count_ = static_cast<int>(ElementCount(*at.cloud, *at.attribute));
    // For a constant attribute the count can exceed the number of stored values, so a reader has
    // to heed this flag before indexing the pointer.
    values.constant_ = at.attribute->constant;
    // Keeps the values alive for as long as the array does, even if the document lets go of the
    // cloud.
    values.owner_ = at.cloud;
    return CStatus::OK;
}

CStatus ICEAttribute::GetDataArray(CICEAttributeDataArrayFloat& values) const {
    return Fill(values, siICENodeDataFloat);
}

CStatus ICEAttribute::GetDataArray(CICEAttributeDataArrayVector3f& values) const {
    return Fill(values, siICENodeDataVector3);
}

}  // namespace XSI
