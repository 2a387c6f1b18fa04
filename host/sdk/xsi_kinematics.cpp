/*
 * Evaluates an object's transform at a given time, either its own or the one accumulated over its
 * ancestors. GetTransform turns the time into a frame once, so that every ancestor GlobalAt visits
 * is sampled at the same frame.
 */
#include "xsi_kinematics.h"

#include "document/node_access.h"
#include "xsi_x3dobject.h"

namespace XSI {
using namespace host;
namespace {

MATH::CTransformation LocalAt(const Node& node, double frame) {
    const LocalTransform& local = node.local;
    if (local.isMatrix) {
        MATH::CMatrix4 matrix;
        // The sixteen numbers are stored row by row: number 13 goes to row 3, column 1, the Y
        // translation.
        for (int i = 0; i < 16; ++i) matrix.SetValue(i / 4, i % 4, local.matrix[static_cast<size_t>(i)].At(frame));
        return MATH::CTransformation::FromMatrix(matrix);
    }
    auto at = [frame](const std::array<TimedNumber, 3>& v) {
        return MATH::CVector3(v[0].At(frame), v[1].At(frame), v[2].At(frame));
    };
    return MATH::CTransformation::FromSRT(at(local.scaling), at(local.rotation), at(local.translation));
}

MATH::CTransformation GlobalAt(const Document& document, ObjectId id, double frame) {
    const Node& node = document.At(id);
    MATH::CTransformation local = LocalAt(node, frame);
    // The climb ends at a node without a parent or below a parent that is not an object, whose
    // transform does not count.
    if (node.parent == kNoObject || !IsObjectClass(document.At(node.parent).cls)) return local;
    return MATH::CTransformation::Compose(local, GlobalAt(document, node.parent, frame));
}

}  // namespace

MATH::CTransformation KinematicState::GetTransform(double time) const {
    const Document* document = DocumentOf(ref_);
    const Node* node = Resolve(ref_);
    // A default transform stands for failure, as the return type has no room for an error.
    if (!document || !node || !IsObjectClass(node->cls)) return MATH::CTransformation();
    const double frame = document->ResolveTime(time);
    return global_ ? GlobalAt(*document, ref_.ObjectId(), frame) : LocalAt(*node, frame);
}

Kinematics X3DObject::GetKinematics() const { return Kinematics(ref_); }

}  // namespace XSI
