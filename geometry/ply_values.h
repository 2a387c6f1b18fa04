#pragma once

namespace ostrake {

// The floats that a PLY vertex row holds, as both encodings write them and as the sharing of
// rows compares them: every property is declared a float.

// Three values of a position or a normal.
template <typename Real>
void PlyTriple(const Real* values, float* floats) {
    for (int i = 0; i < 3; ++i) floats[i] = static_cast<float>(values[i]);
}

// A texture coordinate: u, and v with its sign reversed. A v of 0 gives 0, never -0.
template <typename Real>
void PlyUV(const Real* uv, float* floats) {
    floats[0] = static_cast<float>(uv[0]);
    floats[1] = 0.0f - static_cast<float>(uv[1]);
}

}  // namespace ostrake
