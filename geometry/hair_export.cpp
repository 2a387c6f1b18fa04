#include "geometry/hair_export.h"

#include <algorithm>
#include <limits>

#include "export/export_time.h"
#include "export/scene_text.h"
#include "export/transforms.h"
#include "geometry/sphere_text.h"
#include "plugin/messages.h"
#include "plugin/run_state.h"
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

// One sphere per vertex: three floats each, widened to double for their text.
void WriteSpheres(const XSI::CFloatArray& positions, std::string_view tail, BodyWriter& out) {
    const float* xyz = positions.GetArray();
    const int vertices = positions.GetCount() / 3;
    for (int v = 0; v < vertices; ++v, xyz += 3) {
        out.EndLine(PutSphereStart(out.Line(), xyz[0], xyz[1], xyz[2]));
        out.Append(tail);
    }
}

}  // namespace

int64_t RequestedHairCount(int64_t totalHairs, int64_t renderPercentage) {
    return totalHairs * renderPercentage / 100;
}

void ExportHairShapes(const XSI::X3DObject& hair, BodyWriter& out) {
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

    const std::string tail = instanced ? std::string() : SphereTail(GlobalTransformation(hair), materialName);
    XSI::CFloatArray positions;
    for (int64_t chunk = 0; accessor.Next(); ++chunk) {
        Log("Chunk: " + text::Number(chunk));
        accessor.GetVertexPositions(positions);
        if (!instanced) WriteSpheres(positions, tail, out);
    }
}

}  // namespace ostrake
