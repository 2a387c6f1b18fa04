/*
 * Maps shader ids to the functions that write their BSDF elements. Both lookups go through one
 * table, so a shader is supported by adding a row, and its flag decides whether it may also stand
 * inside another shader.
 */
#include "materials/bsdf_dispatch.h"

#include "materials/bsdf_writers.h"

namespace ostrake {
namespace {

struct BsdfWriterRow {
    std::string_view shaderId;
    BsdfWriter writer;
    bool nested;  // written also when connected into another shader
};

constexpr BsdfWriterRow kBsdfWriters[] = {
    {"vel_dielectric", WriteDielectricBsdf, false},
    {"vel_diffuse", WriteDiffuseBsdf, true},
    {"vel_plastic", WritePlasticBsdf, true},
    {"vel_coating", WriteCoatingBsdf, false},
    {"vel_conductor", WriteConductorBsdf, false},
};

}  // namespace

BsdfWriter FindBsdfWriter(std::string_view shaderId) {
    for (const BsdfWriterRow& row : kBsdfWriters) {
        if (row.shaderId == shaderId) return row.writer;
    }
    return nullptr;
}

// An id can have a writer and still give nullptr here: "vel_conductor" is found by FindBsdfWriter
// but is not marked as nested.
BsdfWriter FindNestedBsdfWriter(std::string_view shaderId) {
    for (const BsdfWriterRow& row : kBsdfWriters) {
        if (row.shaderId == shaderId && row.nested) return row.writer;
    }
    return nullptr;
}

}  // namespace ostrake
