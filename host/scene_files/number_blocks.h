#pragma once
#include "../standin.h"
// The large arrays of a host scene file, read from their text straight into the host's arrays:
// no value per number and no JSON path per item. Each reader returns false at the first item that
// is not what it reads (`fault` is then that item's index): the caller reads that item on its own
// to say where and what, as the loader says it for any other value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/scene_data.h"
#include "scene_files/json_value.h"

namespace XSI::host::scene_file {

// [[x, y, z], ...]: each item three numbers.
bool ReadVectorBlock(const JsonValue& block, std::vector<Vec3>& rows, size_t& fault);
// [[u, v], [u, v, w], ...]: each item two or three numbers (w 0 when left out).
bool ReadTextureBlock(const JsonValue& block, std::vector<Vec3>& rows, size_t& fault);
// [[i, j, k, ...], ...]: each item a list of integer literals from 0 to 2^31 - 1 (of any length;
// the caller checks lengths and ranges).
bool ReadIndexListBlock(const JsonValue& block, std::vector<int32_t>& sizes, std::vector<int32_t>& indices,
                        size_t& fault);
// [[[x, y, z], ...], ...]: each item a list of vectors, kept as single-precision floats.
bool ReadStrandBlock(const JsonValue& block, std::vector<std::array<float, 3>>& positions, std::vector<int32_t>& sizes,
                     size_t& fault);
// [[n, ...], ...]: each item a list of numbers, kept as single-precision floats, with its length.
bool ReadNumberListBlock(const JsonValue& block, std::vector<float>& values, std::vector<int32_t>& sizes, size_t& fault);
// [n, ...], [true, ...] or [[x, y, z], ...] as single-precision floats (a vector's three in turn,
// a boolean as 0 or 1): the kind that the first item has.
enum class BlockItems { Numbers, Booleans, Vectors };
bool ReadFloatBlock(const JsonValue& block, BlockItems kind, std::vector<float>& values, size_t& fault);

}  // namespace XSI::host::scene_file
