#include "geometry/mesh_input_digest.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "export/common/worker_pool.h"
#include "geometry/geometry_digest.h"

namespace ostrake {
namespace {

// The arrays are digested in blocks of this many bytes, each on its own, and then the blocks'
// digests in order: the digest is the same on any number of threads.
constexpr size_t kBlockBytes = size_t{4} << 20;
// Arrays of fewer bytes than this, together, are digested on the calling thread alone; a larger
// mesh on the export's threads, each taking blocks until none are left.
constexpr size_t kParallelBytes = size_t{32} << 20;

struct Block {
    const std::byte* data;
    size_t bytes;
};

template <typename Number>
void AddBlocks(std::span<const Number> values, std::vector<Block>& blocks) {
    const auto* data = reinterpret_cast<const std::byte*>(values.data());
    for (size_t at = 0; at < values.size_bytes(); at += kBlockBytes) {
        blocks.push_back({data + at, std::min(kBlockBytes, values.size_bytes() - at)});
    }
}

std::vector<GeometryDigest::Value> BlockDigests(const std::vector<Block>& blocks, size_t totalBytes) {
    std::vector<GeometryDigest::Value> digests(blocks.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < blocks.size(); i = next++) {
            digests[i] = GeometryDigest::Of(blocks[i].data, blocks[i].bytes);
        }
    };
    const size_t threads = totalBytes < kParallelBytes
                               ? 1
                               : std::min(blocks.size(), static_cast<size_t>(std::max(1, ExportThreadCount())));
    {
        std::vector<std::jthread> helpers;
        for (size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
    }  // the helpers are joined here, before the digests are given out
    return digests;
}

}  // namespace

SideFileReuse::Digest MeshInputDigest(const XSI::Geometry& geometry, const XSI::MATH::CTransformation& global,
                                      const MeshFileSwitches& switches) {
    GeometryDigest digest;
    const std::string said = std::string(switches.type) + " " + std::string(switches.encoding) +
                             (switches.normals ? " normals" : "") + " level " + std::to_string(switches.level) +
                             " uv " + std::to_string(switches.uvValueSize) +
                             (switches.anisotropic ? " anisotropic" : "") + (switches.colors ? " colors" : "");
    digest.Add(said);
    const XSI::MATH::CMatrix4& matrix = global.GetMatrix4();
    double values[16];
    for (int i = 0; i < 16; ++i) values[i] = matrix.GetValue(i / 4, i % 4);
    digest.Add(values, sizeof values);

    // Each array's length, so that arrays one after another stay apart, then its blocks.
    const XSI::CPolygonMeshArrays arrays = XSI::PolygonMesh(geometry).GetArrays();
    const uint64_t counts[5] = {arrays.positions.size(), arrays.polygonSizes.size(), arrays.polygonVertices.size(),
                                arrays.nodeNormals.size(), arrays.nodeUVs.size()};
    digest.Add(counts, sizeof counts);
    std::vector<Block> blocks;
    AddBlocks(arrays.positions, blocks);
    AddBlocks(arrays.polygonSizes, blocks);
    AddBlocks(arrays.polygonVertices, blocks);
    AddBlocks(arrays.nodeNormals, blocks);
    AddBlocks(arrays.nodeUVs, blocks);
    if (switches.colors) {
        const uint64_t colors = arrays.nodeColors.size();
        digest.Add(&colors, sizeof colors);
        AddBlocks(arrays.nodeColors, blocks);
    }
    size_t totalBytes = 0;
    for (const Block& block : blocks) totalBytes += block.bytes;
    for (const GeometryDigest::Value& value : BlockDigests(blocks, totalBytes)) digest.Add(value.data(), value.size());
    return digest.Finish();
}

}  // namespace ostrake
