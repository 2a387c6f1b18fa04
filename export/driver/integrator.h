#pragma once
#include <string>

namespace ostrake {

// The properties that an integrator element carries.
enum class IntegratorProperties { None, DirectSamples, PathDepths };

// One entry of the page's integrator list, chosen by `bsurfaceint`.
struct IntegratorEntry {
    const char* type;   // the integrator type written
    const char* label;  // the list entry on the page
    IntegratorProperties properties;
    // The renderer runs this integrator with the "independent" sampler only.
    bool needsIndependentSampler;
};

// In the order of the page's list.
inline constexpr IntegratorEntry kIntegrators[] = {
    {"ao", "Ambient Occlusion", IntegratorProperties::None, false},
    {"direct", "Directlighting", IntegratorProperties::DirectSamples, false},
    {"path", "Pathtracing", IntegratorProperties::PathDepths, false},
    {"volpath_simple", "Vol. Pathtracer(simple)", IntegratorProperties::None, false},
    {"volpath", "Vol. Pathtracer(extend)", IntegratorProperties::None, false},
    {"ptracer", "Adjoint particle tracer", IntegratorProperties::None, true},
    {"vpl", "Virtual point light", IntegratorProperties::None, false},
    {"photonmapper", "Photon Mapping", IntegratorProperties::None, false},
    {"ppm", "Progressive Photonmap", IntegratorProperties::None, false},
    {"sppm", "Stochastic Prog. PhotonMap", IntegratorProperties::None, false},
    {"bdpt", "Bidir Path Tracer", IntegratorProperties::None, false},
    {"pssmlt", "Primary sample space(MLT)", IntegratorProperties::None, true},
    {"mlt", "Path space(MLT)", IntegratorProperties::None, true},
    {"erpt", "Energy Redist.(ERPT)", IntegratorProperties::None, false},
};

// The integrator section: the integrator chosen on the page, with its properties.
std::string ExportIntegrator();

// The integrator chosen on the page when it needs the "independent" sampler, else nullptr
// (an index outside the list stands for the default, which does not). Logs nothing.
const IntegratorEntry* IntegratorNeedingIndependentSampler();

}  // namespace ostrake
