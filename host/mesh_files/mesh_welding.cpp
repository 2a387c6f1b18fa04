// The host mesh of a file's mesh: AssembleMesh (file_mesh.h).

#include "importers/file_text.h"
#include "mesh_files/file_mesh.h"
#include "mesh_files/parallel_pieces.h"
#include "mesh_files/polygon_checks.h"
#include "scene_files/load_cancel.h"

namespace XSI::host::mesh_file {
namespace {

using Floats = std::array<float, 3>;

// The doubles of a list's numbers, each the double of its shortest text, made on every core:
// the conversion is most of the assembly's work.
std::vector<Vec3> HostNumbers(const std::vector<Floats>& values) {
    std::vector<Vec3> doubles = ZeroedArray<Vec3>(values.size());
    ForEachPiece(values.size(), [&](size_t begin, size_t end) {
        scene_file::CancelCheck cancel;
        for (size_t i = begin; i < end; ++i) {
            doubles[i] = {import::ShortestTextNumber(values[i][0]), import::ShortestTextNumber(values[i][1]),
                          import::ShortestTextNumber(values[i][2])};
            cancel.Step();
        }
    });
    return doubles;
}

using Key = PositionKey;

Key KeyOf(const Floats& p) { return KeyOfPosition(p); }

// For each position, the first position of the file with the same bits. The positions are shared
// out by their hash into buckets, kept in the file's order, and each bucket is searched on its own,
// on every core.
std::vector<uint32_t> FirstEqualPositions(const std::vector<Floats>& positions) {
    constexpr unsigned kBucketBits = 6;
    const size_t count = positions.size();
    std::vector<uint32_t> first(count);
    std::vector<uint8_t> bucketOf(count);
    ForEachPiece(count, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) bucketOf[i] = static_cast<uint8_t>(HashOf(KeyOf(positions[i])) >> (64 - kBucketBits));
    });
    std::vector<size_t> starts((1u << kBucketBits) + 1, 0);
    for (uint8_t bucket : bucketOf) ++starts[bucket + 1u];
    for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    std::vector<uint32_t> order(count);
    std::vector<size_t> next(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < count; ++i) order[next[bucketOf[i]]++] = static_cast<uint32_t>(i);
    ForEachPiece(size_t(1) << kBucketBits, [&](size_t beginBucket, size_t endBucket) {
        std::vector<int64_t> slots;
        for (size_t b = beginBucket; b < endBucket; ++b) {
            const size_t size = starts[b + 1] - starts[b];
            size_t capacity = 16;
            while (capacity < size * 2) capacity *= 2;
            slots.assign(capacity, -1);
            for (size_t k = starts[b]; k < starts[b + 1]; ++k) {
                const uint32_t i = order[k];
                const Key key = KeyOf(positions[i]);
                for (size_t slot = HashOf(key) & (capacity - 1);; slot = (slot + 1) & (capacity - 1)) {
                    if (slots[slot] < 0) {
                        slots[slot] = i;
                        first[i] = i;
                        break;
                    }
                    const Key held = KeyOf(positions[static_cast<size_t>(slots[slot])]);
                    if (held[0] == key[0] && held[1] == key[1] && held[2] == key[2]) {
                        first[i] = static_cast<uint32_t>(slots[slot]);
                        break;
                    }
                }
            }
        }
    }, 1);
    return first;
}

bool CheckCorners(const FileMesh& file, std::string& error) {
    size_t corner = 0;
    for (size_t f = 0; f < file.polygonSizes.size(); ++f) {
        for (uint32_t c = 0; c < file.polygonSizes[f]; ++c, ++corner) {
            if (file.corners[corner] >= file.positions.size()) {
                error = "face " + std::to_string(f) + ": vertex index " + std::to_string(file.corners[corner]) +
                        " is out of range (" + std::to_string(file.positions.size()) + " vertices)";
                return false;
            }
        }
    }
    return true;
}

// The value of a corner from a list indexed by position (`byCorner` empty) or by corner.
const Vec3& CornerValue(const std::vector<Vec3>& values, const std::vector<uint32_t>& byCorner, size_t corner,
                        uint32_t position) {
    static const Vec3 none{0, 0, 0};
    const uint32_t index = byCorner.empty() ? position : byCorner[corner];
    return index == kNoIndex ? none : values[index];
}

// Whether each polygon is degenerate, worked out on every core; also the first corner of each.
std::vector<uint8_t> DegeneratePolygons(const FileMesh& file, std::vector<size_t>& firstCorners) {
    firstCorners.resize(file.polygonSizes.size());
    size_t corner = 0;
    for (size_t p = 0; p < file.polygonSizes.size(); ++p) {
        firstCorners[p] = corner;
        corner += file.polygonSizes[p];
    }
    std::vector<uint8_t> degenerate(file.polygonSizes.size());
    ForEachPiece(degenerate.size(), [&](size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) {
            const uint32_t* corners = file.corners.data() + firstCorners[p];
            degenerate[p] = IsDegeneratePolygon(file.polygonSizes[p], [&](size_t i) { return file.positions[corners[i]]; });
        }
    });
    return degenerate;
}

// One value per node from a list indexed by position or by corner, on every core.
std::vector<Vec3> NodeValues(const std::vector<Vec3>& values, const std::vector<uint32_t>& byCorner, const FileMesh& file,
                             const std::vector<uint32_t>& nodeCorners) {
    std::vector<Vec3> nodes = ZeroedArray<Vec3>(nodeCorners.size());
    ForEachPiece(nodes.size(), [&](size_t begin, size_t end) {
        for (size_t n = begin; n < end; ++n) {
            const uint32_t corner = nodeCorners[n];
            nodes[n] = CornerValue(values, byCorner, corner, file.corners[corner]);
        }
    });
    return nodes;
}

}  // namespace

bool AssembleMesh(const FileMesh& file, MeshData& mesh, size_t& dropped, std::string& error) {
    if (!CheckCorners(file, error)) return false;
    mesh = MeshData();
    std::vector<size_t> firstCorners;
    const std::vector<uint8_t> degenerate = DegeneratePolygons(file, firstCorners);
    const std::vector<Vec3> positions = HostNumbers(file.positions);

    // The welding: a vertex for each first of its equals, numbered in the order that the corners
    // first name them.
    const std::vector<uint32_t> firstEqual = FirstEqualPositions(file.positions);
    std::vector<int32_t> vertexOf(file.positions.size(), -1);  // by the first of its equals
    std::vector<uint32_t> nodeCorners;  // the file corner of each node
    ReservePrefaulted(nodeCorners, file.corners.size());
    ReservePrefaulted(mesh.positions, file.positions.size());
    ReservePrefaulted(mesh.polygonSizes, file.polygonSizes.size());
    ReservePrefaulted(mesh.polygonVertices, file.corners.size());
    scene_file::CancelCheck cancel;
    dropped = 0;
    for (size_t p = 0; p < file.polygonSizes.size(); ++p) {
        cancel.Step();
        if (degenerate[p]) {
            ++dropped;
            continue;
        }
        const size_t first = firstCorners[p], size = file.polygonSizes[p];
        for (size_t c = first; c < first + size; ++c) {
            const uint32_t position = firstEqual[file.corners[c]];
            int32_t& vertex = vertexOf[position];
            if (vertex < 0) {
                vertex = static_cast<int32_t>(mesh.positions.size());
                mesh.positions.push_back(positions[position]);
            }
            mesh.polygonVertices.push_back(vertex);
            nodeCorners.push_back(static_cast<uint32_t>(c));
        }
        mesh.polygonSizes.push_back(static_cast<int32_t>(size));
    }
    if (file.hasNormals) mesh.nodeNormals = NodeValues(HostNumbers(file.normals), file.cornerNormals, file, nodeCorners);
    if (file.hasUVs) mesh.nodeUVs = NodeValues(HostNumbers(file.uvs), file.cornerUVs, file, nodeCorners);
    return true;
}

}  // namespace XSI::host::mesh_file
