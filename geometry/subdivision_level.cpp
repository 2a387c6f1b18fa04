#include "geometry/subdivision_level.h"

#include <cstdint>

#include "export/common/export_in_progress.h"
#include "export/common/export_time.h"
#include "export/common/scene_text.h"
#include "geometry/mesh_reading.h"
#include "plugin/state/messages.h"
#include "xsi_customproperty.h"

namespace ostrake {
namespace {

int RenderSubdivisionLevel(const XSI::X3DObject& object) {
    const XSI::Property approximation(object.GetProperties().GetItem("Geometry Approximation"));
    if (!approximation.IsValid()) return 0;
    return static_cast<int>(ParameterAtExportTime(approximation, "gapproxmordrsl"));
}

// A level and the triangles that Catmull-Clark subdivision gives at it: every corner of the mesh
// becomes a quad at the first level, and every quad four at each further one.
struct Subdivided {
    int level = 0;
    int64_t triangles = 0;
};

// The highest level up to `asked` whose triangles stay within `room` (level 0 when even the first
// does not), counted up from the first: a few steps, whatever the level asked.
Subdivided HighestLevelWithin(int64_t corners, int asked, int64_t room) {
    Subdivided within;
    int64_t triangles = 2 * corners;
    while (within.level < asked && triangles <= room) {
        within = {within.level + 1, triangles};
        triangles *= 4;  // at most 4 × room: no overflow
    }
    return within;
}

void ReportLowered(const XSI::X3DObject& object, int asked, int level, bool aloneWithin, const TriangleBudget& budget) {
    const std::string start = "Mesh " + object.GetName().Str() + ": subdivision level " + text::Number(asked);
    const std::string end = "; level " + text::Number(level) + " is written";
    if (!aloneWithin) {
        Log(start + " would give more than " + text::Number(budget.Total()) + " triangles" + end, XSI::siWarningMsg);
        return;
    }
    Log(start + " would take the export's subdivision over " + text::Number(budget.Total()) +
            " triangles (the meshes before it hold " + text::Number(budget.Total() - budget.Left()) + ")" + end,
        XSI::siWarningMsg);
}

}  // namespace

int SubdivisionLevelToWrite(const XSI::X3DObject& object, const XSI::Geometry& geometry) {
    const int asked = RenderSubdivisionLevel(object);
    if (asked <= 0) return asked;
    TriangleBudget& budget = CurrentExport().subdivisionTriangles;
    const ObjectKey key = KeyOf(object.GetRef());
    if (const std::optional<int> drawn = budget.Drawn(key)) return *drawn;
    const int64_t corners = SubdividedAccessor(geometry, 0).GetNodeCount();
    if (corners <= 0) return asked;  // nothing to subdivide, nothing drawn
    const Subdivided written = HighestLevelWithin(corners, asked, budget.Left());
    if (written.level != asked) {
        const bool aloneWithin = HighestLevelWithin(corners, asked, budget.Total()).level > written.level;
        ReportLowered(object, asked, written.level, aloneWithin, budget);
    }
    budget.Draw(key, written.level, written.triangles);
    return written.level;
}

}  // namespace ostrake
