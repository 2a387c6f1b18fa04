#include "geometry/hair_curves.h"

#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "export/common/export_cancel.h"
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

// Where one of the object's hair files goes, and the name that the scene gives it.
struct HairFileName {
    std::string path, fileName;
};

// The names of the object's hair files, named as meshes' side files are (one file: the object's
// name part; several: each with "_band1", "_band2", ... from the thinnest).
std::vector<HairFileName> HairFileNames(const XSI::X3DObject& hair, size_t shapes) {
    ExportInProgress& run = CurrentExport();
    const SideFileStart start = SideFilesOf(State().sceneFilePath);
    const size_t room = SideFileNamePartRoom(start.name, kHairExtension.size());
    std::vector<HairFileName> names;
    for (size_t i = 0; i < shapes; ++i) {
        const std::string band = "_band" + text::Number(static_cast<int64_t>(i + 1));
        const std::string part = shapes == 1 ? run.sideFileNames.NamePart(hair, room, start.path + "_")
                                             : run.sideFileNames.NamePart(hair, band, room, start.path + "_");
        const std::string name = "_" + part + std::string(kHairExtension);
        names.push_back({start.path + name, start.name + name});
    }
    return names;
}

// The second reading: every strand written into its shape's file, a chunk at a time (until the
// export is cancelled).
void WriteStrands(const RenderHairs& hairs, const HairPlacement& placement, const HairBands& bands,
                  std::deque<HairSideFile>& files) {
    XSI::CRenderHairAccessor accessor = hairs.Read();
    HairChunk chunk;
    while (!ExportCancelPressed() && accessor.Next()) {
        chunk.Read(accessor, placement);
        chunk.EachStrand([&](const HairChunk::Strand& strand) {
            if (!strand.finite) return;
            files[bands.ShapeOf(strand.radiusSum / static_cast<double>(strand.Vertices()))].Add(strand);
        });
        for (HairSideFile& file : files) file.QueueHeld();
    }
}

// The object's strands as its hair files take them.
struct HairReading {
    const XSI::X3DObject& hair;
    const RenderHairs& hairs;
    const HairPlacement& placement;
    const HairBands& bands;
    const std::vector<HairBands::Shape>& shapes;
};

// What the object's hair files would hold, read again for their digests alone: nothing is
// written or logged.
std::vector<SideFileReuse::Digest> HairFileDigests(const HairReading& reading) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    std::deque<HairSideFile> files;
    for (const HairBands::Shape& shape : reading.shapes) {
        files.emplace_back("", "", static_cast<uint32_t>(shape.vertices), SideFileDigest(reading.hair));
    }
    WriteStrands(reading.hairs, reading.placement, reading.bands, files);
    std::vector<SideFileReuse::Digest> digests;
    for (HairSideFile& file : files) digests.push_back(file.Digest());
    return digests;
}

// The object's hair files. In an export of some of the play range's frames, a file whose
// recalled name (one that a frame before them wrote in a whole export) holds this frame's bytes
// is written under that name, as the whole export's frame names it.
std::deque<HairSideFile> OpenHairFiles(const HairReading& reading) {
    ExportInProgress& run = CurrentExport();
    std::vector<HairFileName> names = HairFileNames(reading.hair, reading.shapes.size());
    std::vector<SideFileReuse::Digest> digests;
    for (size_t i = 0; i < names.size() && run.reuse; ++i) {
        const SideFileReuse::Written* recalled = run.reuse->Unwritten(reading.hair, static_cast<int>(i));
        if (recalled == nullptr) continue;
        if (digests.empty()) digests = HairFileDigests(reading);
        if (digests[i] != recalled->digest) continue;
        names[i].path = names[i].path.substr(0, names[i].path.size() - names[i].fileName.size()) + recalled->file;
        names[i].fileName = recalled->file;
    }
    std::deque<HairSideFile> files;
    for (size_t i = 0; i < names.size(); ++i) {
        files.emplace_back(names[i].path, names[i].fileName, static_cast<uint32_t>(reading.shapes[i].vertices),
                           SideFileDigest(run.reuse, reading.hair, names[i].fileName, static_cast<int>(i)));
    }
    return files;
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

// The object's hair as its files lay it out: placed, surveyed and banded by radius.
struct HairLayout {
    explicit HairLayout(const XSI::X3DObject& hair)
        : name(hair.GetName().Str()), global(GlobalTransformation(hair)), placement(global) {}

    const std::string name;
    const XSI::MATH::CTransformation global;
    const HairPlacement placement;
    std::string toWorld;
    HairBands bands;
    std::vector<HairBands::Shape> shapes;
};

// Reads the strands from `first` for the layout; false when the object writes no file: a value
// of its transformation is not finite, no strand is left or a shape would not fit (each said).
bool LayOut(HairLayout& layout, XSI::CRenderHairAccessor& first) {
    const FiniteCheck check;
    layout.toWorld = ToWorldText(layout.global);
    if (!check.Passed()) {
        ReportNotFinite("Hair", layout.name);
        EachLoggedChunk(first, [](const XSI::CRenderHairAccessor&) {});
        return false;
    }
    if (const int64_t leftOut = Survey(first, layout.placement, layout.bands); leftOut > 0) {
        ReportNotFinite("Hair", layout.name, "loses " + text::Number(leftOut) + " strands");
    }
    layout.shapes = layout.bands.Shapes();
    if (layout.shapes.empty() || !FitsTheFileFormat(layout.name, layout.shapes)) return false;
    if (layout.bands.Split()) {
        Log("Hair " + layout.name + ": strand radii from " + text::Number(static_cast<float>(layout.bands.Thinnest())) +
            " to " + text::Number(static_cast<float>(layout.bands.Thickest())) +
            " differ by more than a factor of two; written as " +
            text::Number(static_cast<int64_t>(layout.shapes.size())) + " shapes by radius band");
    }
    return true;
}

}  // namespace

void QueueHairCurves(const XSI::X3DObject& hair, const RenderHairs& hairs, XSI::CRenderHairAccessor& first,
                     const std::string& materialName, PieceStream& out) {
    HairLayout layout(hair);
    if (!LayOut(layout, first)) return;
    const HairReading reading{hair, hairs, layout.placement, layout.bands, layout.shapes};
    std::deque<HairSideFile> files = OpenHairFiles(reading);
    WriteStrands(hairs, layout.placement, layout.bands, files);
    const std::string placed = layout.placement.WorldSpace() ? std::string() : layout.toWorld;
    for (size_t i = 0; i < layout.shapes.size(); ++i) {
        auto shape = std::make_shared<const std::string>(
            HairShapeText(files[i].Finish(), layout.shapes[i].radius, placed, materialName));
        out.Queue(shape->size(), shape->size(), [shape](BodyWriter& w) { w.Append(*shape); });
    }
}

std::vector<HairFileIdentity> HairCurveFiles(const XSI::X3DObject& hair, const RenderHairs& hairs,
                                             XSI::CRenderHairAccessor& first) {
    MessageBuffer dropped;
    const MessagesTo quiet(&dropped);
    HairLayout layout(hair);
    if (!LayOut(layout, first)) return {};
    const std::vector<HairFileName> names = HairFileNames(hair, layout.shapes.size());
    const std::vector<SideFileReuse::Digest> digests =
        HairFileDigests({hair, hairs, layout.placement, layout.bands, layout.shapes});
    std::vector<HairFileIdentity> files;
    for (size_t i = 0; i < names.size(); ++i) files.push_back({names[i].fileName, digests[i]});
    return files;
}

}  // namespace ostrake
