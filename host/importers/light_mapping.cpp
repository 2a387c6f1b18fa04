/*
 * Turns an assimp light into a rig holding a light object and its shader, plus an interest for
 * spots. A table row picks the host's type, whether it is an area light and how intensity scales.
 * Placement and shape go on the light object, while intensity, colour and spot spread go on the
 * shader.
 */
#include "importers/light_mapping.h"

#include <algorithm>

#include "importers/file_text.h"
#include "importers/import_messages.h"
#include "importers/transform_parts.h"

namespace XSI::host::import {
namespace {

struct LightKind {
    aiLightSourceType source;
    int type;           // the host's "Type"
    bool area;          // "LightArea"
    bool pointFactor;   // the intensity is scaled like a point light's
};

// Kinds without a row make KindOf return null, and AddLightRig then skips the light.
constexpr LightKind kLightKinds[] = {
    {aiLightSource_POINT, 0, false, true},
    {aiLightSource_SPOT, 2, false, true},
    {aiLightSource_DIRECTIONAL, 1, false, false},
    {aiLightSource_AREA, 0, true, false},
};

constexpr const char* kLightShader = "Softimage.soft_light.1.0";
constexpr int kRectangle = 1;

const LightKind* KindOf(const aiLight& light) {
    for (const LightKind& kind : kLightKinds) {
        if (kind.source == light.mType) return &kind;
    }
    return nullptr;
}

// Rounds a computed double to single precision and then to its shortest decimal:
// 2.2000000000000002 becomes 2.2.
double Single(double value) { return FileNumber(static_cast<float>(value)); }

}  // namespace

ObjectId AddLightRig(ImportContext& context, ObjectId parent, const aiLight& light, const std::string& nodeName) {
    const LightKind* kind = KindOf(light);
    // Checked before anything is added, so a skipped light leaves no empty rig behind.
    if (!kind) {
        Warn(context.file, "light \"" + nodeName + "\" is of a kind the host has no light for (ambient); it is left out");
        return kNoObject;
    }
    SceneBuilder& builder = context.builder;
    const ObjectId rig = builder.AddObject(parent, nodeName + "_Root", "null");
    const ObjectId object = builder.AddObject(rig, nodeName, "light");
    // A directional light has no meaningful position, so it sits at the rig's origin.
    aiVector3D position = kind->source == aiLightSource_DIRECTIONAL ? aiVector3D() : light.mPosition;
    SrtParts parts;
    if (!PartsOfMatrix(FrameOf(position, light.mDirection, light.mUp), parts)) parts = SrtParts();
    // Half the size becomes the scaling: 4 by 2 gives 2 and 1. The next line replaces it with 1 if
    // either side is not positive.
    if (kind->area) parts.scaling = {Single(light.mSize.x / 2.0), Single(light.mSize.y / 2.0), 1.0};
    if (kind->area && (light.mSize.x <= 0 || light.mSize.y <= 0)) parts.scaling = {1.0, 1.0, 1.0};
    builder.SetTransform(object, LocalOf(parts));
    builder.SetParameter(object, "Type", CValue(kind->type));
    if (kind->area) {
        builder.SetParameter(object, "LightArea", CValue(true));
        builder.SetParameter(object, "LightAreaGeom", CValue(kRectangle));
    }

    const aiColor3D& color = light.mColorDiffuse;
    // The brightest channel becomes the intensity and the colour is divided by it: (2, 1, 0.5)
    // gives 2 and (1, 0.5, 0.25). For a point or spot light in candela, a power of 130 gives 130 /
    // 65 = 2.
    const double power = std::max({color.r, color.g, color.b});
    const double intensity = power * (kind->pointFactor ? PointIntensityFactor(context.conventions) : 1.0);
    const ObjectId shader = builder.AddShader(object, nodeName + "_shader", kLightShader);
    builder.SetParameter(shader, "intensity", CValue(Single(intensity)));
    // A black light would divide by zero; its intensity of 0 is already set.
    if (power > 0) {
        builder.SetColorParameter(shader, "color", static_cast<float>(color.r / power), static_cast<float>(color.g / power),
                                  static_cast<float>(color.b / power));
    }
    if (kind->source == aiLightSource_SPOT) {
        // Angles measured across the cone are halved: inner 40 and outer 60 degrees give a cone of
        // 30 and a spread of 10.
        const SpotCone cone = SpotConeOf(light, context.conventions);
        builder.SetParameter(object, "LightCone", CValue(Single(cone.cone)));
        builder.SetParameter(shader, "spread", CValue(Single(cone.spread)));
        const ObjectId interest = builder.AddObject(rig, nodeName + "_Interest", "null");
        const aiVector3D ahead = position + (light.mDirection.SquareLength() > 0 ? aiVector3D(light.mDirection).Normalize()
                                                                                   : aiVector3D(0, 0, -1));
        SrtParts at;
        at.translation = {FileNumber(ahead.x), FileNumber(ahead.y), FileNumber(ahead.z)};
        builder.SetTransform(interest, LocalOf(at));
    }
    context.hasLight = true;
    return rig;
}

}  // namespace XSI::host::import
