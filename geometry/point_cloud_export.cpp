#include "geometry/point_cloud_export.h"

#include "export/number_text.h"
#include "export/transforms.h"
#include "geometry/sphere_text.h"
#include "plugin/messages.h"
#include "plugin/run_state.h"
#include "xsi_iceattribute.h"

namespace ostrake {
namespace {

constexpr std::string_view kDefaultRadius = "0.2";

// What every sphere shares after its radius: the black-body area emitter and the end of the
// shape. The emitter's power is its "radiance" (the renderer ignores an "intensity" there).
constexpr std::string_view kSphereTail =
    "\t<emitter type=\"area\">\n"
    "\t<blackbody name=\"radiance\" temperature=\"500K\"/>\n"
    "\t</emitter>\n"
    "</shape>\n";

struct CloudAttributes {
    XSI::CICEAttributeDataArrayVector3f positions;
    XSI::CICEAttributeDataArrayFloat sizes;
};

CloudAttributes ReadAttributes(const XSI::X3DObject& cloud) {
    CloudAttributes found;
    const XSI::Geometry geometry = cloud.GetActivePrimitive().GetGeometry(State().exportTime);
    for (const XSI::CRef& ref : geometry.GetICEAttributes()) {
        const XSI::ICEAttribute attribute(ref);
        const XSI::CString name = attribute.GetName();
        if (name == "PointPosition") attribute.GetDataArray(found.positions);
        else if (name == "Size") attribute.GetDataArray(found.sizes);
    }
    return found;
}

}  // namespace

void ExportPointCloudShapes(const XSI::X3DObject& cloud, BodyWriter& out) {
    const CloudAttributes attributes = ReadAttributes(cloud);
    const XSI::MATH::CTransformation global = GlobalTransformation(cloud);

    const int sizeCount = attributes.sizes.GetCount();
    std::string message = "Size value: ";
    const size_t prefix = message.size();
    for (int i = 0; i < sizeCount; ++i) {
        message.resize(prefix);
        AppendNumber(message, attributes.sizes[i]);
        Log(message);
    }

    const int count = attributes.positions.GetCount();
    for (int i = 0; i < count; ++i) {
        const XSI::MATH::CVector3f local = attributes.positions[i];
        XSI::MATH::CVector3 world(local.GetX(), local.GetY(), local.GetZ());
        world.MulByTransformationInPlace(global);

        char* at = PutSphereStart(out.Line(), world.GetX(), world.GetY(), world.GetZ());
        at = Put(at, "\t<float name=\"radius\" value=\"");
        // Each particle its own size; a cloud without sizes (or a particle past them) gets 0.2.
        at = i < sizeCount ? out.Number(at, attributes.sizes[i]) : Put(at, kDefaultRadius);
        at = Put(at, "\"/>\n");
        out.EndLine(at);
        out.Append(kSphereTail);
    }
}

}  // namespace ostrake
