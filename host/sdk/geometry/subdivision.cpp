/*
 * Refines a polygon mesh by Catmull-Clark subdivision with OpenSubdiv and returns the last level
 * as a new mesh. UVs and colours are first welded into one value per distinct value at a vertex,
 * and become face-varying channels beside the topology. Once the topology is refined, points and
 * channel values are interpolated level by level in arrays that hold the levels back to back, and
 * the result is read from the ends of those arrays. One cancel watch passes through the steps
 * after the weld, and a cancel seen there gives an empty mesh.
 */
#include "sdk/geometry/subdivision.h"

#include <opensubdiv/far/error.h>
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <algorithm>
#include <array>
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
template <size_t N>
struct Values {
    double value[N] = {};

    // OpenSubdiv clears a destination before it adds weighted sources to it, so nothing held
    // earlier gets into the sum.
    void Clear(void* = nullptr) { std::fill(value, value + N, 0.0); }
    void AddWithWeight(const Values& source, double weight) {
        for (size_t i = 0; i < N; ++i) value[i] += weight * source.value[i];
    }
};
using Triple = Values<3>;

// OpenSubdiv reports through printf by default; the host keeps its own output clean.
void IgnoreError(Far::ErrorType, const char*) {}
void IgnoreWarning(const char*) {}

// One face-varying value per distinct value at a vertex (a UV, a vertex colour): nodes that meet
// at a vertex with the same value share it, so the values are refined smoothly across edges
// where they agree.
template <size_t N>
struct NodeValues {
    // Indices into `values`. Two nodes at one vertex with different UVs, as along a seam, point to
    // two entries, and the channel is split there.
    std::vector<Far::Index> nodeValue;  // per node
    std::vector<Values<N>> values;
};
using UvValues = NodeValues<3>;
using ColorValues = NodeValues<4>;

template <size_t N>
struct ValueKey {
    int32_t vertex;
    std::array<double, N> value;
    bool operator==(const ValueKey& other) const {
        return vertex == other.vertex && std::memcmp(value.data(), other.value.data(), sizeof value) == 0;
    }
};

// Hashes the same bits that the comparison reads, so equal keys hash alike. The multiplication
// before each xor makes the order of the components count.
template <size_t N>
struct ValueKeyHash {
    size_t operator()(const ValueKey<N>& key) const {
        size_t hash = std::hash<int32_t>()(key.vertex);
        for (double component : key.value) {
            uint64_t bits;
            std::memcpy(&bits, &component, sizeof bits);
            hash = hash * 1000003u ^ std::hash<uint64_t>()(bits);
        }
        return hash;
    }
};

// Needs one entry in `perNode` for each node of the mesh. Values are numbered in the order in
// which their first nodes come, so the result does not depend on the order of the hash table.
template <size_t N, typename Number>
NodeValues<N> WeldNodeValues(const MeshData& mesh, const std::vector<std::array<Number, N>>& perNode) {
    NodeValues<N> welded;
    welded.nodeValue.resize(mesh.NodeCount());
    std::unordered_map<ValueKey<N>, Far::Index, ValueKeyHash<N>> index;
    index.reserve(mesh.NodeCount());
    for (size_t node = 0; node < mesh.NodeCount(); ++node) {
        ValueKey<N> key{mesh.polygonVertices[node], {}};
        std::copy(perNode[node].begin(), perNode[node].end(), key.value.begin());
        // The number offered is the next free one, and it is dropped when the key is already
        // there. Values A, B, A at one vertex give their nodes 0, 1, 0 and leave two entries in
        // `values`.
        auto [at, added] = index.emplace(key, static_cast<Far::Index>(welded.values.size()));
        if (added) {
            Values<N> value;
            std::copy(key.value.begin(), key.value.end(), value.value);
            welded.values.push_back(value);
        }
        welded.nodeValue[node] = at->second;
    }
    return welded;
}

// Fills the levels after the first of a primvar from level 0, level by level; false once the
// command is cancelled (looked at between levels).
template <typename Value, typename Interpolate>
bool RefineLevels(const Far::TopologyRefiner& refiner, std::vector<Value>& all, int levels,
                  int (*countAt)(const Far::TopologyLevel&), Interpolate interpolate, CancelWatch& cancel) {
    // Each level starts where the one before it ends. A cube has 8 vertices at level 0 and 26 at
    // level 1, so level 1 is written from index 8 and level 2 from index 34. The array must
    // already have room for the levels together.
    Value* source = all.data();
    for (int level = 1; level <= levels; ++level) {
        if (cancel.CancelledNow()) return false;
        Value* destination = source + countAt(refiner.GetLevel(level - 1));
        interpolate(level, source, destination);
        source = destination;
    }
    return !cancel.CancelledNow();
}

// The descriptor only points at the arrays of the mesh and the welds, so these and `channels` must
// live until Create returns. Without UVs the colours become channel 0; Refine and TakeLastLevel
// work out the channel number by the same rule and must change along with this.
std::shared_ptr<Far::TopologyRefiner> MakeRefiner(const MeshData& mesh, const UvValues* uvs, const ColorValues* colors) {
    using Descriptor = Far::TopologyDescriptor;
    Descriptor descriptor;
    descriptor.numVertices = static_cast<int>(mesh.positions.size());
    descriptor.numFaces = static_cast<int>(mesh.polygonSizes.size());
    descriptor.numVertsPerFace = mesh.polygonSizes.data();
    descriptor.vertIndicesPerFace = mesh.polygonVertices.data();
    // The UVs' channel first, then the colours'.
    Descriptor::FVarChannel channels[2];
    auto addChannel = [&](int values, const Far::Index* indices) {
        channels[descriptor.numFVarChannels].numValues = values;
        channels[descriptor.numFVarChannels].valueIndices = indices;
        ++descriptor.numFVarChannels;
        descriptor.fvarChannels = channels;
    };
    if (uvs) addChannel(static_cast<int>(uvs->values.size()), uvs->nodeValue.data());
    if (colors) addChannel(static_cast<int>(colors->values.size()), colors->nodeValue.data());
    Sdc::Options options;
    // Border edges are treated as sharp, so an open mesh keeps its outline as a curve of its own,
    // and a corner vertex with a single face stays in place.
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_AND_CORNER);
    // Channel values are interpolated linearly along the channel's borders, such as a UV seam, and
    // smoothly inside them.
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
    // Estimates the faces of the last level: the first level makes one quad per corner, and each
    // further level four from one. With 100000 corners, one level gives 100000 and runs here,
    // while two give 400000 and go to the thread. `levels` must be at least 1, or the shift would
    // be negative.
    if ((static_cast<uint64_t>(corners) << (2 * (levels - 1))) < kWatchedFaces) {
        refiner->RefineUniform(uniform);
        return !cancel.CancelledNow();
    }
    // Shared with the thread, which may outlive this call. A future taken from a promise does not
    // wait in its destructor, as one from std::async would, so a cancel can return without the
    // refinement being done.
    auto refined = std::make_shared<std::promise<void>>();
    std::future<void> done = refined->get_future();
    std::thread([refiner, uniform, refined] {
        // An exception that left the thread's function would end the process, so it is handed to
        // the waiting caller through the future.
        try {
            refiner->RefineUniform(uniform);
            refined->set_value();
        } catch (...) {
            refined->set_exception(std::current_exception());
        }
    }).detach();
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        // The thread may still be writing to the refiner at this point, so the caller must not
        // read it after false.
        if (cancel.CancelledNow()) return false;
    }
    done.get();  // a failure of the refinement (out of memory) goes on from here
    return !cancel.CancelledNow();
}

// The values of a face-varying channel refined through every level; false once the command is
// cancelled.
template <size_t N>
bool RefineChannel(const Far::TopologyRefiner& refiner, const Far::PrimvarRefinerReal<double>& primvars,
                   const NodeValues<N>& welded, int channel, int levels, std::vector<Values<N>>& all,
                   CancelWatch& cancel) {
    // The same walk as in RefineLevels, but the channel is a run-time argument here, and the plain
    // function pointer `countAt` could not capture it.
    all.resize(static_cast<size_t>(refiner.GetNumFVarValuesTotal(channel)));
    std::copy(welded.values.begin(), welded.values.end(), all.begin());
    Values<N>* source = all.data();
    for (int level = 1; level <= levels; ++level) {
        if (cancel.CancelledNow()) return false;
        Values<N>* destination = source + refiner.GetLevel(level - 1).GetNumFVarValues(channel);
        primvars.InterpolateFaceVarying(level, source, destination, channel);
        source = destination;
    }
    return !cancel.CancelledNow();
}

// The last level's positions, polygons, UVs and colours; false once the command is cancelled.
bool TakeLastLevel(const Far::TopologyRefiner& refiner, int levels, const std::vector<Triple>& points,
                   const std::vector<Triple>* uvValues, const std::vector<Values<4>>* colorValues, MeshData& refined,
                   CancelWatch& cancel) {
    const Far::TopologyLevel& last = refiner.GetLevel(levels);
    // The last level lies at the end of the array: for a cube refined once, 34 points less 26 give
    // 8. The vertex numbers of its faces count from 0 within the level, so they fit
    // `refined.positions` as they are.
    const size_t firstPoint = points.size() - static_cast<size_t>(last.GetNumVertices());
    refined.positions.resize(static_cast<size_t>(last.GetNumVertices()));
    for (size_t v = 0; v < refined.positions.size(); ++v) {
        if (cancel.Cancelled()) return false;
        const double* p = points[firstPoint + v].value;
        refined.positions[v] = {p[0], p[1], p[2]};
    }
    // Channel values are numbered within their level too, but are looked up in the array of all
    // levels, so the start of the last level is added to each.
    const size_t firstUV = uvValues ? uvValues->size() - static_cast<size_t>(last.GetNumFVarValues(0)) : 0;
    const int colorChannel = uvValues ? 1 : 0;
    const size_t firstColor =
        colorValues ? colorValues->size() - static_cast<size_t>(last.GetNumFVarValues(colorChannel)) : 0;
    refined.polygonSizes.reserve(static_cast<size_t>(last.GetNumFaces()));
    refined.polygonVertices.reserve(static_cast<size_t>(last.GetNumFaceVertices()));
    for (Far::Index face = 0; face < last.GetNumFaces(); ++face) {
        if (cancel.Cancelled()) return false;
        Far::ConstIndexArray corners = last.GetFaceVertices(face);
        refined.polygonSizes.push_back(corners.size());
        for (int k = 0; k < corners.size(); ++k) refined.polygonVertices.push_back(corners[k]);
        // A face's channel values come in the order of its corners, so pushing them in turn keeps
        // the UVs parallel to `polygonVertices`, one per node.
        if (uvValues) {
            for (Far::Index value : last.GetFaceFVarValues(face, 0)) {
                const double* uv = (*uvValues)[firstUV + static_cast<size_t>(value)].value;
                refined.nodeUVs.push_back({uv[0], uv[1], uv[2]});
            }
        }
        if (colorValues) {
            for (Far::Index value : last.GetFaceFVarValues(face, colorChannel)) {
                const double* c = (*colorValues)[firstColor + static_cast<size_t>(value)].value;
                refined.nodeColors.push_back({float(c[0]), float(c[1]), float(c[2]), float(c[3])});
            }
        }
    }
    return true;
}

// The refined mesh, or an empty one once the command is cancelled.
MeshData Refine(const MeshData& mesh, int levels, CancelWatch& cancel) {
    const bool hasUVs = !mesh.nodeUVs.empty(), hasColors = !mesh.nodeColors.empty();
    const UvValues uvs = hasUVs ? WeldNodeValues<3>(mesh, mesh.nodeUVs) : UvValues();
    const ColorValues colors = hasColors ? WeldNodeValues<4>(mesh, mesh.nodeColors) : ColorValues();
    const std::shared_ptr<Far::TopologyRefiner> refiner =
        MakeRefiner(mesh, hasUVs ? &uvs : nullptr, hasColors ? &colors : nullptr);
    // A refiner that could not be created also gives an empty mesh, so the caller cannot tell this
    // from a cancel.
    if (!refiner || !RefineWatchingCancel(refiner, levels, mesh.polygonVertices.size(), cancel)) return {};

    Far::PrimvarRefinerReal<double> primvars(*refiner);
    std::vector<Triple> points(static_cast<size_t>(refiner->GetNumVerticesTotal()));
    // Fills level 0 only, at the front of the array; RefineLevels computes the rest from it.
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
    std::vector<Values<4>> colorValues;
    // The colours' channel number depends on whether UVs took channel 0 in MakeRefiner.
    if (hasColors && !RefineChannel(*refiner, primvars, colors, hasUVs ? 1 : 0, levels, colorValues, cancel)) return {};
    MeshData refined;
    if (!TakeLastLevel(*refiner, levels, points, hasUVs ? &uvValues : nullptr, hasColors ? &colorValues : nullptr,
                       refined, cancel)) {
        return {};
    }
    return refined;
}

}  // namespace

MeshData SubdivideCatmullClark(const MeshData& mesh, int levels) {
    levels = std::clamp(levels, 0, kMaxSubdivisionLevel);
    // Nothing to refine, so the mesh is copied without its node normals, which Refine does not
    // produce either. Past this point `levels` is at least 1, as RefineWatchingCancel needs.
    if (levels == 0 || mesh.polygonSizes.empty()) {
        MeshData refined;
        refined.positions = mesh.positions;
        refined.polygonSizes = mesh.polygonSizes;
        refined.polygonVertices = mesh.polygonVertices;
        refined.nodeUVs = mesh.nodeUVs;
        refined.nodeColors = mesh.nodeColors;
        return refined;
    }
    // The callbacks hold for the whole process. A static initializer sets them once, even if
    // several threads make the first call together, and before Refine first uses OpenSubdiv.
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
