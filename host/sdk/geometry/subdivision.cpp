#include "sdk/geometry/subdivision.h"

#include <opensubdiv/far/error.h>
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "document/cancel_watch.h"

namespace XSI::host {
namespace {

using namespace OpenSubdiv;

// A primvar as OpenSubdiv interpolates it: cleared, then a weighted sum of parents.
struct Triple {
    double value[3] = {0.0, 0.0, 0.0};

    void Clear(void* = nullptr) { value[0] = value[1] = value[2] = 0.0; }
    void AddWithWeight(const Triple& source, double weight) {
        for (int i = 0; i < 3; ++i) value[i] += weight * source.value[i];
    }
};

// OpenSubdiv reports through printf by default; the host keeps its own output clean.
void IgnoreError(Far::ErrorType, const char*) {}
void IgnoreWarning(const char*) {}

// One face-varying value per distinct UV at a vertex: nodes that meet at a vertex with the
// same UV share it, so the UVs are refined smoothly across edges where they agree.
struct UvValues {
    std::vector<Far::Index> nodeValue;  // per node
    std::vector<Triple> values;
};

struct UvKey {
    int32_t vertex;
    Vec3 uv;
    bool operator==(const UvKey& other) const {
        return vertex == other.vertex && std::memcmp(uv.data(), other.uv.data(), sizeof(Vec3)) == 0;
    }
};

struct UvKeyHash {
    size_t operator()(const UvKey& key) const {
        size_t hash = std::hash<int32_t>()(key.vertex);
        for (double component : key.uv) {
            uint64_t bits;
            std::memcpy(&bits, &component, sizeof bits);
            hash = hash * 1000003u ^ std::hash<uint64_t>()(bits);
        }
        return hash;
    }
};

UvValues WeldUVs(const MeshData& mesh) {
    UvValues welded;
    welded.nodeValue.resize(mesh.NodeCount());
    std::unordered_map<UvKey, Far::Index, UvKeyHash> index;
    index.reserve(mesh.NodeCount());
    for (size_t node = 0; node < mesh.NodeCount(); ++node) {
        const UvKey key{mesh.polygonVertices[node], mesh.nodeUVs[node]};
        auto [at, added] = index.emplace(key, static_cast<Far::Index>(welded.values.size()));
        if (added) {
            Triple value;
            std::copy(key.uv.begin(), key.uv.end(), value.value);
            welded.values.push_back(value);
        }
        welded.nodeValue[node] = at->second;
    }
    return welded;
}

// Fills the levels after the first of a primvar from level 0, level by level; false once the
// command is cancelled (looked at between levels).
template <typename Interpolate>
bool RefineLevels(const Far::TopologyRefiner& refiner, std::vector<Triple>& all, int levels,
                  int (*countAt)(const Far::TopologyLevel&), Interpolate interpolate, CancelWatch& cancel) {
    Triple* source = all.data();
    for (int level = 1; level <= levels; ++level) {
        if (cancel.CancelledNow()) return false;
        Triple* destination = source + countAt(refiner.GetLevel(level - 1));
        interpolate(level, source, destination);
        source = destination;
    }
    return !cancel.CancelledNow();
}

std::shared_ptr<Far::TopologyRefiner> MakeRefiner(const MeshData& mesh, const UvValues* uvs) {
    using Descriptor = Far::TopologyDescriptor;
    Descriptor descriptor;
    descriptor.numVertices = static_cast<int>(mesh.positions.size());
    descriptor.numFaces = static_cast<int>(mesh.polygonSizes.size());
    descriptor.numVertsPerFace = mesh.polygonSizes.data();
    descriptor.vertIndicesPerFace = mesh.polygonVertices.data();
    Descriptor::FVarChannel channel;
    if (uvs) {
        channel.numValues = static_cast<int>(uvs->values.size());
        channel.valueIndices = uvs->nodeValue.data();
        descriptor.numFVarChannels = 1;
        descriptor.fvarChannels = &channel;
    }
    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    options.SetFVarLinearInterpolation(Sdc::Options::FVAR_LINEAR_BOUNDARIES);
    return std::shared_ptr<Far::TopologyRefiner>(Far::TopologyRefinerFactory<Descriptor>::Create(
        descriptor, Far::TopologyRefinerFactory<Descriptor>::Options(Sdc::SCHEME_CATMARK, options)));
}

// Refinements of more faces than this take long enough to be watched for a cancel.
constexpr uint64_t kWatchedFaces = uint64_t(1) << 18;

// OpenSubdiv's refinement of the topology cannot be stopped, and at the deepest levels it takes
// seconds: a large one runs on a thread of its own while the calling thread looks at the cancel.
// Cancelled, false comes back at once; the thread owns the refiner and ends on its own.
bool RefineWatchingCancel(const std::shared_ptr<Far::TopologyRefiner>& refiner, int levels, size_t corners,
                          CancelWatch& cancel) {
    Far::TopologyRefiner::UniformOptions uniform(levels);
    uniform.fullTopologyInLastLevel = true;
    if ((static_cast<uint64_t>(corners) << (2 * (levels - 1))) < kWatchedFaces) {
        refiner->RefineUniform(uniform);
        return !cancel.CancelledNow();
    }
    auto refined = std::make_shared<std::promise<void>>();
    std::future<void> done = refined->get_future();
    std::thread([refiner, uniform, refined] {
        try {
            refiner->RefineUniform(uniform);
            refined->set_value();
        } catch (...) {
            refined->set_exception(std::current_exception());
        }
    }).detach();
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (cancel.CancelledNow()) return false;
    }
    done.get();  // a failure of the refinement (out of memory) goes on from here
    return !cancel.CancelledNow();
}

// The last level's positions, polygons and UVs; false once the command is cancelled.
bool TakeLastLevel(const Far::TopologyRefiner& refiner, int levels, const std::vector<Triple>& points,
                   const std::vector<Triple>* uvValues, MeshData& refined, CancelWatch& cancel) {
    const Far::TopologyLevel& last = refiner.GetLevel(levels);
    const size_t firstPoint = points.size() - static_cast<size_t>(last.GetNumVertices());
    refined.positions.resize(static_cast<size_t>(last.GetNumVertices()));
    for (size_t v = 0; v < refined.positions.size(); ++v) {
        if (cancel.Cancelled()) return false;
        const double* p = points[firstPoint + v].value;
        refined.positions[v] = {p[0], p[1], p[2]};
    }
    const size_t firstUV = uvValues ? uvValues->size() - static_cast<size_t>(last.GetNumFVarValues(0)) : 0;
    refined.polygonSizes.reserve(static_cast<size_t>(last.GetNumFaces()));
    refined.polygonVertices.reserve(static_cast<size_t>(last.GetNumFaceVertices()));
    for (Far::Index face = 0; face < last.GetNumFaces(); ++face) {
        if (cancel.Cancelled()) return false;
        Far::ConstIndexArray corners = last.GetFaceVertices(face);
        refined.polygonSizes.push_back(corners.size());
        for (int k = 0; k < corners.size(); ++k) refined.polygonVertices.push_back(corners[k]);
        if (!uvValues) continue;
        Far::ConstIndexArray values = last.GetFaceFVarValues(face, 0);
        for (int k = 0; k < values.size(); ++k) {
            const double* uv = (*uvValues)[firstUV + static_cast<size_t>(values[k])].value;
            refined.nodeUVs.push_back({uv[0], uv[1], uv[2]});
        }
    }
    return true;
}

// The refined mesh, or an empty one once the command is cancelled.
MeshData Refine(const MeshData& mesh, int levels, CancelWatch& cancel) {
    const bool hasUVs = !mesh.nodeUVs.empty();
    const UvValues uvs = hasUVs ? WeldUVs(mesh) : UvValues();
    const std::shared_ptr<Far::TopologyRefiner> refiner = MakeRefiner(mesh, hasUVs ? &uvs : nullptr);
    if (!refiner || !RefineWatchingCancel(refiner, levels, mesh.polygonVertices.size(), cancel)) return {};

    Far::PrimvarRefinerReal<double> primvars(*refiner);
    std::vector<Triple> points(static_cast<size_t>(refiner->GetNumVerticesTotal()));
    for (size_t v = 0; v < mesh.positions.size(); ++v) std::copy(mesh.positions[v].begin(), mesh.positions[v].end(), points[v].value);
    if (!RefineLevels(*refiner, points, levels, [](const Far::TopologyLevel& l) { return l.GetNumVertices(); },
                      [&](int level, Triple* source, Triple* destination) { primvars.Interpolate(level, source, destination); },
                      cancel)) {
        return {};
    }
    std::vector<Triple> uvValues;
    if (hasUVs) {
        uvValues.resize(static_cast<size_t>(refiner->GetNumFVarValuesTotal(0)));
        std::copy(uvs.values.begin(), uvs.values.end(), uvValues.begin());
        if (!RefineLevels(*refiner, uvValues, levels, [](const Far::TopologyLevel& l) { return l.GetNumFVarValues(0); },
                          [&](int level, Triple* source, Triple* destination) {
                              primvars.InterpolateFaceVarying(level, source, destination, 0);
                          },
                          cancel)) {
            return {};
        }
    }
    MeshData refined;
    if (!TakeLastLevel(*refiner, levels, points, hasUVs ? &uvValues : nullptr, refined, cancel)) return {};
    return refined;
}

}  // namespace

MeshData SubdivideCatmullClark(const MeshData& mesh, int levels) {
    levels = std::clamp(levels, 0, kMaxSubdivisionLevel);
    if (levels == 0 || mesh.polygonSizes.empty()) {
        MeshData refined;
        refined.positions = mesh.positions;
        refined.polygonSizes = mesh.polygonSizes;
        refined.polygonVertices = mesh.polygonVertices;
        refined.nodeUVs = mesh.nodeUVs;
        return refined;
    }
    static const bool quiet = [] {
        Far::SetErrorCallback(IgnoreError);
        Far::SetWarningCallback(IgnoreWarning);
        return true;
    }();
    (void)quiet;
    CancelWatch cancel;
    return Refine(mesh, levels, cancel);
}

}  // namespace XSI::host
