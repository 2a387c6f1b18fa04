/*
 * Turns one hair object into queued sphere or curve shapes, or works out its curve files without
 * writing them. Both entry points derive the hair count through HairsToRead and read through
 * RenderHairs, so HairSideFiles reads the same strands that ExportHairShapes would write. The
 * instancing parameter and the curve setting choose the route.
 */
#include "geometry/hair_export.h"

#include <algorithm>
#include <limits>

#include "export/common/export_time.h"
#include "export/common/scene_text.h"
#include "geometry/hair_curves.h"
#include "geometry/hair_reading.h"
#include "geometry/hair_spheres.h"
#include "materials/material_export.h"
#include "plugin/state/messages.h"
#include "settings/record/export_settings.h"
#include "xsi_hairprimitive.h"
#include "xsi_material.h"

namespace ostrake {

int64_t RequestedHairCount(int64_t totalHairs, int64_t renderPercentage) {
    // Multiplying first keeps the percentage from truncating to zero: 999 hairs at 50 give 49950 /
    // 100 = 499, where 50 / 100 first would give 0.
    return totalHairs * renderPercentage / 100;
}

namespace {

// The render hairs that the object asks for at the export time.
int32_t HairsToRead(const XSI::X3DObject& hair) {
    const int64_t percentage = static_cast<long>(ParameterAtExportTime(hair, "RenderPercentage"));
    const int64_t totalHairs = static_cast<long>(ParameterAtExportTime(hair, "TotalHairs"));
    // The accessor counts hairs in 32 bits; no count is negative.
    return static_cast<int32_t>(std::clamp<int64_t>(RequestedHairCount(totalHairs, percentage), 0,
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void ExportHairShapes(const XSI::X3DObject& hair, PieceStream& out) {
    // The material's element id, which every hair shape's reference names.
    const std::string materialName = MaterialElementId(hair.GetMaterial());
    const XSI::HairPrimitive primitive(hair.GetActivePrimitive());

    const int32_t requested = HairsToRead(hair);
    const int64_t segments = static_cast<long>(ParameterAtExportTime(hair, "Segments"));
    const bool instanced = static_cast<bool>(ParameterAtExportTime(hair, "InstanceEnabled"));
    Log("Segments: " + text::Number(segments));
    // This is 3 * (segments + 1), so 4 segments log 15. It is only logged: strand lengths come
    // from the accessor's vertex counts.
    Log("Jump: " + text::Number(3 * segments + 3));

    const RenderHairs hairs(primitive, requested);
    XSI::CRenderHairAccessor accessor = hairs.Read();
    Log("nReqChunkSize: " + text::Number(accessor.GetRequestedChunkSize()));
    Log("nReqHairCount: " + text::Number(accessor.GetRequestedHairCount()));
    Log("nUVs: " + text::Number(accessor.GetUVCount()));

    // Curves take `hairs` as well as the accessor because they need a second pass from the first
    // chunk; spheres are queued in a single pass.
    if (instanced) EachLoggedChunk(accessor, [](const XSI::CRenderHairAccessor&) {});
    else if (Settings().bhaircurves) QueueHairCurves(hair, hairs, accessor, materialName, out);
    else QueueHairSpheres(hair, accessor, materialName, out);
}

std::vector<HairFileIdentity> HairSideFiles(const XSI::X3DObject& hair) {
    if (!Settings().bhaircurves || static_cast<bool>(ParameterAtExportTime(hair, "InstanceEnabled"))) return {};
    // Redirected before the hairs are requested, so messages from that step are dropped too;
    // HairCurveFiles sets up its own redirection only once it runs.
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    const RenderHairs hairs(XSI::HairPrimitive(hair.GetActivePrimitive()), HairsToRead(hair));
    XSI::CRenderHairAccessor accessor = hairs.Read();
    return HairCurveFiles(hair, hairs, accessor);
}

}  // namespace ostrake
