#include "geometry/hair_spheres.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "export/common/finite_check.h"
#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "geometry/hair_reading.h"
#include "geometry/sphere_text.h"

namespace ostrake {
namespace {

// What every sphere of one hair object shares after its centre: the radius, the transformation
// and the material reference, then the end of the shape.
std::string SphereTail(const XSI::MATH::CTransformation& global, const std::string& materialName) {
    std::string tail;
    text::ValueLine(tail, "\t", "float", "radius", "0.2");
    tail += ToWorldText(global);
    text::Element(tail, "\t", "ref").Attr("name", "bsdf").Attr("id", materialName).Empty();
    text::EndTag(tail, "", "shape");
    return tail;
}

// The spheres are formatted in pieces of this many vertices.
constexpr int kVerticesPerPiece = 8192;
// The text of one sphere, about, for the budget of bytes in flight.
constexpr size_t kSphereBytes = 448;

// One sphere per vertex: three floats each, widened to double for their text. A vertex that is
// not finite writes no sphere; returns how many were left out so.
int64_t QueueSpheres(const XSI::CFloatArray& positions, const std::shared_ptr<const std::string>& tail,
                     PieceStream& out) {
    const int vertices = positions.GetCount() / 3;
    int64_t leftOut = 0;
    for (int first = 0; first < vertices; first += kVerticesPerPiece) {
        const int count = std::min(kVerticesPerPiece, vertices - first);
        auto piece = std::make_shared<std::vector<float>>();
        piece->reserve(static_cast<size_t>(count) * 3);
        const float* end = positions.GetArray() + (first + count) * 3;
        for (const float* xyz = positions.GetArray() + first * 3; xyz < end; xyz += 3) {
            if (AllFinite(std::span<const float>(xyz, 3))) piece->insert(piece->end(), xyz, xyz + 3);
            else ++leftOut;
        }
        const size_t textBytes = static_cast<size_t>(count) * kSphereBytes;
        out.Queue(piece->size() * sizeof(float), textBytes, [piece, tail](BodyWriter& w) {
            for (size_t v = 0; v < piece->size(); v += 3) {
                w.EndLine(PutSphereStart(w.Line(), (*piece)[v], (*piece)[v + 1], (*piece)[v + 2]));
                w.Append(*tail);
            }
        });
    }
    return leftOut;
}

}  // namespace

void QueueHairSpheres(const XSI::X3DObject& hair, XSI::CRenderHairAccessor& accessor, const std::string& materialName,
                      PieceStream& out) {
    // A transformation that is not finite leaves the whole object out; a vertex that is not,
    // its own sphere. The messages come all the same.
    const FiniteCheck check;
    const auto tail = std::make_shared<const std::string>(SphereTail(GlobalTransformation(hair), materialName));
    const bool writes = check.Passed();
    if (!writes) ReportNotFinite("Hair", hair.GetName().Str());
    XSI::CFloatArray positions;
    int64_t leftOut = 0;
    EachLoggedChunk(accessor, [&](const XSI::CRenderHairAccessor& chunk) {
        chunk.GetVertexPositions(positions);
        if (writes) leftOut += QueueSpheres(positions, tail, out);
    });
    if (leftOut > 0) ReportNotFinite("Hair", hair.GetName().Str(), "loses " + text::Number(leftOut) + " spheres");
}

}  // namespace ostrake
