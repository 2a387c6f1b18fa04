#include "geometry/hair_export.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "export/common/export_time.h"
#include "export/common/finite_check.h"
#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "geometry/sphere_text.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_hairprimitive.h"
#include "xsi_material.h"

namespace ostrake {
namespace {

constexpr int32_t kChunkSize = 10000;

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
        for (const float* xyz = positions.GetArray() + first * 3; xyz < positions.GetArray() + (first + count) * 3; xyz += 3) {
            if (AllFinite(std::span<const float>(xyz, 3))) piece->insert(piece->end(), xyz, xyz + 3);
            else ++leftOut;
        }
        out.Queue(piece->size() * sizeof(float), static_cast<size_t>(count) * kSphereBytes, [piece, tail](BodyWriter& w) {
            for (size_t v = 0; v < piece->size(); v += 3) {
                w.EndLine(PutSphereStart(w.Line(), (*piece)[v], (*piece)[v + 1], (*piece)[v + 2]));
                w.Append(*tail);
            }
        });
    }
    return leftOut;
}

}  // namespace

int64_t RequestedHairCount(int64_t totalHairs, int64_t renderPercentage) {
    return totalHairs * renderPercentage / 100;
}

void ExportHairShapes(const XSI::X3DObject& hair, PieceStream& out) {
    const std::string materialName = hair.GetMaterial().GetName().Str();
    const XSI::HairPrimitive primitive(hair.GetActivePrimitive());

    const int64_t percentage = static_cast<long>(ParameterAtExportTime(hair, "RenderPercentage"));
    const int64_t totalHairs = static_cast<long>(ParameterAtExportTime(hair, "TotalHairs"));
    const int64_t segments = static_cast<long>(ParameterAtExportTime(hair, "Segments"));
    const bool instanced = static_cast<bool>(ParameterAtExportTime(hair, "InstanceEnabled"));

    // The accessor counts hairs in 32 bits; no count is negative.
    const int64_t requested = std::clamp<int64_t>(RequestedHairCount(totalHairs, percentage), 0,
                                                  std::numeric_limits<int32_t>::max());
    Log("Segments: " + text::Number(segments));
    Log("Jump: " + text::Number(3 * segments + 3));

    XSI::CRenderHairAccessor accessor =
        primitive.GetRenderHairAccessor(static_cast<int32_t>(requested), kChunkSize, State().exportTime);
    Log("nReqChunkSize: " + text::Number(accessor.GetRequestedChunkSize()));
    Log("nReqHairCount: " + text::Number(accessor.GetRequestedHairCount()));
    Log("nUVs: " + text::Number(accessor.GetUVCount()));

    // A transformation that is not finite leaves the whole object out; a vertex that is not,
    // its own sphere. The messages come all the same.
    const FiniteCheck check;
    const auto tail = std::make_shared<const std::string>(instanced ? std::string() : SphereTail(GlobalTransformation(hair), materialName));
    const bool writes = !instanced && check.Passed();
    if (!instanced && !writes) ReportNotFinite("Hair", hair.GetName().Str());
    XSI::CFloatArray positions;
    int64_t leftOut = 0;
    for (int64_t chunk = 0; accessor.Next(); ++chunk) {
        Log("Chunk: " + text::Number(chunk));
        accessor.GetVertexPositions(positions);
        if (writes) leftOut += QueueSpheres(positions, tail, out);
    }
    if (leftOut > 0) ReportNotFinite("Hair", hair.GetName().Str(), "loses " + text::Number(leftOut) + " spheres");
}

}  // namespace ostrake
