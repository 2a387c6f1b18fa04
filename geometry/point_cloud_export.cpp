#include "geometry/point_cloud_export.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "export/common/export_cancel.h"
#include "export/common/finite_check.h"
#include "export/common/number_text.h"
#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "geometry/sphere_text.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"
#include "xsi_iceattribute.h"

namespace ostrake {
namespace {

constexpr std::string_view kDefaultRadius = "0.2";
// The spheres are formatted in pieces of this many particles; one takes about this much text.
constexpr int kParticlesPerPiece = 8192;
constexpr size_t kSphereBytes = 256;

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

void ExportPointCloudShapes(const XSI::X3DObject& cloud, PieceStream& out) {
    const CloudAttributes attributes = ReadAttributes(cloud);
    const XSI::MATH::CTransformation global = GlobalTransformation(cloud);

    const int sizeCount = attributes.sizes.GetCount();
    std::string message = "Size value: ";
    const size_t prefix = message.size();
    ExportCancelCheck cancel(16384);
    for (int i = 0; i < sizeCount && !cancel.Pressed(); ++i) {
        message.resize(prefix);
        AppendNumber(message, attributes.sizes[i]);
        Log(message);
    }

    // Read here (the host's arrays), formatted by the workers in pieces. A particle whose place
    // or size is not finite writes no sphere, nor does one whose size is 0 or less (a negative
    // radius, or a sphere that cannot be seen). A cancel of the export ends it between pieces.
    const int count = attributes.positions.GetCount();
    int64_t leftOut = 0, withoutSize = 0;
    for (int first = 0; first < count && !ExportCancelPressed(); first += kParticlesPerPiece) {
        const int end = std::min(count, first + kParticlesPerPiece);
        struct Particles {
            std::vector<double> centres;
            std::vector<float> sizes;  // one per particle that has one
        };
        auto piece = std::make_shared<Particles>();
        piece->centres.reserve(static_cast<size_t>(end - first) * 3);
        for (int i = first; i < end; ++i) {
            const XSI::MATH::CVector3f local = attributes.positions[i];
            XSI::MATH::CVector3 world(local.GetX(), local.GetY(), local.GetZ());
            world.MulByTransformationInPlace(global);
            if (!IsFinite(world) || (i < sizeCount && !std::isfinite(attributes.sizes[i]))) {
                ++leftOut;
                continue;
            }
            if (i < sizeCount && !(attributes.sizes[i] > 0)) {
                ++withoutSize;
                continue;
            }
            piece->centres.insert(piece->centres.end(), {world.GetX(), world.GetY(), world.GetZ()});
            if (i < sizeCount) piece->sizes.push_back(attributes.sizes[i]);
        }
        out.Queue(piece->centres.size() * sizeof(double) + piece->sizes.size() * sizeof(float),
                  static_cast<size_t>(end - first) * kSphereBytes, [piece](BodyWriter& w) {
                      for (size_t p = 0; p * 3 < piece->centres.size(); ++p) {
                          const double* centre = &piece->centres[p * 3];
                          char* at = PutSphereStart(w.Line(), centre[0], centre[1], centre[2]);
                          at = Put(at, "\t<float name=\"radius\" value=\"");
                          // Each particle its own size; a cloud without sizes (or a particle past
                          // them) gets 0.2.
                          at = p < piece->sizes.size() ? w.Number(at, piece->sizes[p]) : Put(at, kDefaultRadius);
                          at = Put(at, "\"/>\n");
                          w.EndLine(at);
                          w.Append(kSphereTail);
                      }
                  });
    }
    if (withoutSize > 0) {
        Log("Point cloud " + cloud.GetName().Str() + ": " + text::Number(withoutSize) +
                (withoutSize == 1 ? " sphere of radius 0 or less is left out" : " spheres of radius 0 or less are left out"),
            XSI::siWarningMsg);
    }
    if (leftOut == count && count > 0) ReportNotFinite("Point cloud", cloud.GetName().Str());
    else if (leftOut > 0) ReportNotFinite("Point cloud", cloud.GetName().Str(), "loses " + text::Number(leftOut) + " spheres");
}

}  // namespace ostrake
