/*
 * Parses a block's text with simdjson's on-demand parser and appends the numbers straight to the
 * caller's arrays. Each public reader clears its output, reserves room where it can estimate the
 * count, and hands EachItem a callback that reads one item. A callback that fails leaves nothing
 * of its item behind, so on a false return the arrays hold just the items before the one at
 * "fault".
 */
#include "scene_files/number_blocks.h"

#include <cstring>
#include <limits>
#include <string_view>

#include "scene_files/block_document.h"
#include "scene_files/load_cancel.h"
#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {
namespace {

namespace od = simdjson::ondemand;

// Calls `read` with each item of the block, in order, until one is not what it reads. `levels`:
// how many arrays deep the items nest below the block; one that passes the loader's nesting is
// left to the item-by-item reading, which says so.
template <typename Read>
bool EachItem(const JsonValue& block, int levels, size_t& fault, Read read) {
    fault = 0;
    if (block.BlockDepth() + levels >= kMaxNesting) return false;
    // The document stays in scope for the whole loop, since on-demand values are read from it as
    // the loop advances, each once and in order.
    BlockDocument document(block.BlockText());
    od::array items;
    if (document.Get().get_array().get(items) != simdjson::SUCCESS) return false;
    CancelCheck cancel;
    for (auto item : items) {
        od::value value;
        if (std::move(item).get(value) != simdjson::SUCCESS || !read(value)) return false;
        // Counted only after a successful read, so on failure this is the index of the item that
        // was refused.
        ++fault;
        cancel.Step();
    }
    fault = 0;
    return true;
}

size_t Occurrences(std::string_view text, char c) {
    size_t count = 0;
    // After a match on the last character the remaining length is 0, memchr finds nothing and the
    // loop ends.
    for (const char* at = text.data(), *end = text.data() + text.size();
         (at = static_cast<const char*>(std::memchr(at, c, static_cast<size_t>(end - at)))) != nullptr; ++at) {
        ++count;
    }
    return count;
}

// How many items the block holds, to reserve room for them: each row of a block of rows closes
// with "]", each number of a flat block is followed by "," but the last. None when the block
// holds a string (whose brackets and commas do not count; such a block is refused anyway).
size_t ItemCount(const JsonValue& block, bool rows) {
    const std::string_view text = block.BlockText();
    if (std::memchr(text.data(), '"', text.size())) return 0;
    // "[[1,2,3],[4,5,6]]" has three "]", and less the block's own that makes 2 rows; "[1,2,3]" has
    // two commas, so 3 numbers. An empty flat block gives 1, which only reserves a little too
    // much.
    return rows ? Occurrences(text, ']') - 1 : Occurrences(text, ',') + 1;
}

// An array of `minimum` to `maximum` numbers into `out`; its length in `count`.
bool Numbers(od::value& value, double* out, size_t minimum, size_t maximum, size_t& count) {
    od::array row;
    if (value.get_array().get(row) != simdjson::SUCCESS) return false;
    count = 0;
    for (auto number : row) {
        // The bound is tested before the write, so a fourth number in a vector is refused without
        // touching out[3]. Integer literals are accepted as doubles.
        if (count == maximum || std::move(number).get_double().get(out[count]) != simdjson::SUCCESS) return false;
        ++count;
    }
    return count >= minimum;
}

}  // namespace

bool ReadVectorBlock(const JsonValue& block, std::vector<Vec3>& rows, size_t& fault) {
    rows.clear();
    rows.reserve(ItemCount(block, true));
    return EachItem(block, 1, fault, [&](od::value& value) {
        Vec3 row;
        size_t count = 0;
        if (!Numbers(value, row.data(), 3, 3, count)) return false;
        rows.push_back(row);
        return true;
    });
}

bool ReadTextureBlock(const JsonValue& block, std::vector<Vec3>& rows, size_t& fault) {
    rows.clear();
    rows.reserve(ItemCount(block, true));
    return EachItem(block, 1, fault, [&](od::value& value) {
        // Starts at zero because Numbers leaves the third entry untouched when only two are given:
        // [0.5, 1] becomes (0.5, 1, 0).
        Vec3 row{0, 0, 0};
        size_t count = 0;
        if (!Numbers(value, row.data(), 2, 3, count)) return false;
        rows.push_back(row);
        return true;
    });
}

bool ReadIndexListBlock(const JsonValue& block, std::vector<int32_t>& sizes, std::vector<int32_t>& indices,
                        size_t& fault) {
    sizes.clear();
    indices.clear();
    sizes.reserve(ItemCount(block, true));
    // Three indices per row is a starting guess that fits triangles; longer lists make the vector
    // grow.
    indices.reserve(sizes.capacity() * 3);
    return EachItem(block, 1, fault, [&](od::value& value) {
        od::array list;
        if (value.get_array().get(list) != simdjson::SUCCESS) return false;
        size_t count = 0;
        for (auto index : list) {
            int64_t number = 0;
            // get_int64 refuses a literal such as 1.0, and the range test keeps the cast to
            // int32_t below exact.
            if (std::move(index).get_int64().get(number) != simdjson::SUCCESS || number < 0 ||
                number > std::numeric_limits<int32_t>::max()) {
                // Takes back the indices of the unfinished list, so that their number stays equal
                // to the sum of the sizes: [0, 1, -2] fails with count 2 and drops two.
                indices.resize(indices.size() - count);
                return false;
            }
            indices.push_back(static_cast<int32_t>(number));
            ++count;
        }
        sizes.push_back(static_cast<int32_t>(count));
        return true;
    });
}

bool ReadStrandBlock(const JsonValue& block, std::vector<std::array<float, 3>>& positions, std::vector<int32_t>& sizes,
                     size_t& fault) {
    positions.clear();
    sizes.clear();
    // Two levels, as the vertices of a strand are arrays themselves.
    return EachItem(block, 2, fault, [&](od::value& value) {
        od::array strand;
        if (value.get_array().get(strand) != simdjson::SUCCESS) return false;
        size_t count = 0;
        for (auto vertex : strand) {
            od::value point;
            double xyz[3];
            size_t three = 0;
            if (std::move(vertex).get(point) != simdjson::SUCCESS || !Numbers(point, xyz, 3, 3, three)) {
                // Removes the vertices this strand has already added, since its size is only
                // recorded once the whole strand is read.
                positions.resize(positions.size() - count);
                return false;
            }
            positions.push_back({static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])});
            ++count;
        }
        sizes.push_back(static_cast<int32_t>(count));
        return true;
    });
}

bool ReadNumberListBlock(const JsonValue& block, std::vector<float>& values, std::vector<int32_t>& sizes, size_t& fault) {
    values.clear();
    sizes.clear();
    return EachItem(block, 1, fault, [&](od::value& value) {
        od::array list;
        if (value.get_array().get(list) != simdjson::SUCCESS) return false;
        size_t count = 0;
        for (auto number : list) {
            double read = 0;
            if (std::move(number).get_double().get(read) != simdjson::SUCCESS) {
                // The partial list goes, so that the values still match the recorded sizes.
                values.resize(values.size() - count);
                return false;
            }
            values.push_back(static_cast<float>(read));
            ++count;
        }
        sizes.push_back(static_cast<int32_t>(count));
        return true;
    });
}

bool ReadFloatBlock(const JsonValue& block, BlockItems kind, std::vector<float>& values, size_t& fault) {
    values.clear();
    values.reserve(kind == BlockItems::Vectors ? 3 * ItemCount(block, true) : ItemCount(block, false));
    return EachItem(block, kind == BlockItems::Vectors ? 1 : 0, fault, [&](od::value& value) {
        switch (kind) {
            case BlockItems::Numbers: {
                double number = 0;
                if (value.get_double().get(number) != simdjson::SUCCESS) return false;
                values.push_back(static_cast<float>(number));
                return true;
            }
            case BlockItems::Booleans: {
                bool flag = false;
                if (value.get_bool().get(flag) != simdjson::SUCCESS) return false;
                values.push_back(flag ? 1.0f : 0.0f);
                return true;
            }
            case BlockItems::Vectors: break;
        }
        double xyz[3];
        size_t count = 0;
        if (!Numbers(value, xyz, 3, 3, count)) return false;
        // Appended only once all three are read, so a bad vector needs no trimming. The fault
        // index counts vectors, not floats: 4 means 12 floats were kept.
        for (double c : xyz) values.push_back(static_cast<float>(c));
        return true;
    });
}

}  // namespace XSI::host::scene_file
