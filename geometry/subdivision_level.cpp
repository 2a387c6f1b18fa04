#include "geometry/subdivision_level.h"

#include <cstdint>

#include "export/common/export_time.h"
#include "export/common/scene_text.h"
#include "plugin/state/messages.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

// The most triangles that one mesh's subdivision may give: a higher level would take more
// memory than a machine has (every level multiplies the triangles by four).
constexpr int64_t kSubdivisionTriangleBudget = 50'000'000;

int RenderSubdivisionLevel(const XSI::X3DObject& object) {
    const XSI::Property approximation(object.GetProperties().GetItem("Geometry Approximation"));
    if (!approximation.IsValid()) return 0;
    return static_cast<int>(ParameterAtExportTime(approximation, "gapproxmordrsl"));
}

// The triangles that Catmull-Clark subdivision gives at a level: every corner of the mesh
// becomes a quad at the first level, and every quad four at each further one.
int64_t SubdividedTriangles(int64_t corners, int level) {
    int64_t triangles = 2 * corners;
    for (int i = 1; i < level && triangles <= kSubdivisionTriangleBudget; ++i) triangles *= 4;
    return triangles;
}

}  // namespace

int SubdivisionLevelToWrite(const XSI::X3DObject& object, const XSI::Geometry& geometry) {
    const int asked = RenderSubdivisionLevel(object);
    if (asked <= 0) return asked;
    const int64_t corners = XSI::PolygonMesh(geometry)
                                .GetGeometryAccessor(XSI::siConstructionModeDefault, XSI::siCatmullClark, 0, false,
                                                     true, 60.0)
                                .GetNodeCount();
    int level = asked;
    while (level > 0 && SubdividedTriangles(corners, level) > kSubdivisionTriangleBudget) --level;
    if (level != asked) {
        Log("Mesh " + object.GetName().Str() + ": subdivision level " + text::Number(asked) + " would give more than " +
                text::Number(kSubdivisionTriangleBudget) + " triangles; level " + text::Number(level) + " is written",
            XSI::siWarningMsg);
    }
    return level;
}

}  // namespace ostrake
