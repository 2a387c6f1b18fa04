#include "geometry/hair_curves.h"

#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"
#include "export/common/side_file_names.h"
#include "export/common/transforms.h"
#include "geometry/hair_bands.h"
#include "geometry/hair_chunk.h"
#include "geometry/hair_side_file.h"
#include "plugin/state/messages.h"
#include "plugin/state/run_state.h"

namespace ostrake {
namespace {

constexpr std::string_view kHairExtension = ".hair";

// The shape element of one hair file.
std::string HairShapeText(const std::string& fileName, double radius, const std::string& toWorld,
                          const std::string& materialName) {
    std::string shape = "\n";
    text::Element(shape, "", "shape").Attr("type", "hair").Open();
    text::ValueLine(shape, "\t", "string", "filename", fileName);
    text::ValueLine(shape, "\t", "float", "radius", static_cast<float>(radius));
    shape += toWorld;
    text::Element(shape, "\t", "ref").Attr("name", "bsdf").Attr("id", materialName).Empty();
    text::EndTag(shape, "", "shape");
    return shape;
}

// The first reading: which strands are written and with what radii; returns how many are left
// out for a value that is not finite.
int64_t Survey(XSI::CRenderHairAccessor& accessor, const HairPlacement& placement, HairBands& bands) {
    HairChunk chunk;
    int64_t leftOut = 0;
    EachLoggedChunk(accessor, [&](const XSI::CRenderHairAccessor& current) {
        chunk.Read(current, placement);
        chunk.EachStrand([&](const HairChunk::Strand& strand) {
            if (strand.finite) bands.Add(strand.Vertices(), strand.radiusSum);
            else ++leftOut;
        });
    });
    return leftOut;
}

// The hair files of the object's shapes, named as meshes' side files are (one file: the
// object's name part; several: each with "_band1", "_band2", ... from the thinnest).
std::deque<HairSideFile> OpenHairFiles(const XSI::X3DObject& hair, const std::vector<HairBands::Shape>& shapes) {
    ExportInProgress& run = CurrentExport();
    const SideFileStart start = SideFilesOf(State().sceneFilePath);
    const size_t room = SideFileNamePartRoom(start.name, kHairExtension.size());
    std::deque<HairSideFile> files;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const std::string band = "_band" + text::Number(static_cast<int64_t>(i + 1));
        const std::string part = shapes.size() == 1 ? run.sideFileNames.NamePart(hair, room, start.path + "_")
                                                    : run.sideFileNames.NamePart(hair, band, room, start.path + "_");
        const std::string name = "_" + part + std::string(kHairExtension);
        const std::string fileName = start.name + name;
        files.emplace_back(start.path + name, fileName, static_cast<uint32_t>(shapes[i].vertices),
                           SideFileDigest(run.reuse, hair, fileName, static_cast<int>(i)));
    }
    return files;
}

// The second reading: every strand written into its shape's file, a chunk at a time.
void WriteStrands(const RenderHairs& hairs, const HairPlacement& placement, const HairBands& bands,
                  std::deque<HairSideFile>& files) {
    XSI::CRenderHairAccessor accessor = hairs.Read();
    HairChunk chunk;
    while (accessor.Next()) {
        chunk.Read(accessor, placement);
        chunk.EachStrand([&](const HairChunk::Strand& strand) {
            if (!strand.finite) return;
            files[bands.ShapeOf(strand.radiusSum / static_cast<double>(strand.Vertices()))].Add(strand);
        });
        for (HairSideFile& file : files) file.QueueHeld();
    }
}

// Whether every shape's vertices can be counted in its file's 32 bits; logs the error if not.
bool FitsTheFileFormat(const std::string& name, const std::vector<HairBands::Shape>& shapes) {
    for (const HairBands::Shape& shape : shapes) {
        if (shape.vertices > std::numeric_limits<uint32_t>::max()) {
            Log("Hair " + name + " is left out: a hair file holds at most 4294967295 vertices", XSI::siErrorMsg);
            return false;
        }
    }
    return true;
}

}  // namespace

void QueueHairCurves(const XSI::X3DObject& hair, const RenderHairs& hairs, XSI::CRenderHairAccessor& first,
                     const std::string& materialName, PieceStream& out) {
    const std::string name = hair.GetName().Str();
    const XSI::MATH::CTransformation global = GlobalTransformation(hair);
    const HairPlacement placement(global);
    const FiniteCheck check;
    const std::string toWorld = ToWorldText(global);
    if (!check.Passed()) {
        ReportNotFinite("Hair", name);
        EachLoggedChunk(first, [](const XSI::CRenderHairAccessor&) {});
        return;
    }
    HairBands bands;
    if (const int64_t leftOut = Survey(first, placement, bands); leftOut > 0) {
        ReportNotFinite("Hair", name, "loses " + text::Number(leftOut) + " strands");
    }
    const std::vector<HairBands::Shape> shapes = bands.Shapes();
    if (shapes.empty() || !FitsTheFileFormat(name, shapes)) return;
    if (bands.Split()) {
        Log("Hair " + name + ": strand radii from " + text::Number(static_cast<float>(bands.Thinnest())) + " to " +
            text::Number(static_cast<float>(bands.Thickest())) + " differ by more than a factor of two; written as " +
            text::Number(static_cast<int64_t>(shapes.size())) + " shapes by radius band");
    }
    std::deque<HairSideFile> files = OpenHairFiles(hair, shapes);
    WriteStrands(hairs, placement, bands, files);
    const std::string placed = placement.WorldSpace() ? std::string() : toWorld;
    for (size_t i = 0; i < shapes.size(); ++i) {
        auto shape = std::make_shared<const std::string>(
            HairShapeText(files[i].Finish(), shapes[i].radius, placed, materialName));
        out.Queue(shape->size(), shape->size(), [shape](BodyWriter& w) { w.Append(*shape); });
    }
}

}  // namespace ostrake
