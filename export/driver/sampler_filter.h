#pragma once
#include <string>

namespace ostrake {

// The extra property that a sampler element carries besides its sample count.
enum class SamplerProperty { None, Dimension, Scramble };

// One entry of the page's sampler list, chosen by `bsampler`.
struct SamplerEntry {
    const char* type;   // the sampler type written
    const char* label;  // the list entry on the page
    SamplerProperty property;
};

// In the order of the page's list.
inline constexpr SamplerEntry kSamplers[] = {
    {"independent", "Independent", SamplerProperty::None},
    {"stratified", "Stratified", SamplerProperty::Dimension},
    {"ldsampler", "Lowdiscrepancy", SamplerProperty::Dimension},
    {"hammersley", "Hammersley (QMC)", SamplerProperty::Scramble},
    {"halton", "Halton (QMC)", SamplerProperty::Scramble},
    {"sobol", "Sobol (QMC)", SamplerProperty::Scramble},
};

// One entry of the page's filter list, chosen by `bfilter`.
struct FilterEntry {
    const char* type;   // the filter type written
    const char* label;  // the list entry on the page
    bool writesLobes;   // "lobes" = 2, whatever the page's number of lobes says
};

// In the order of the page's list.
inline constexpr FilterEntry kFilters[] = {
    {"box", "Box", false},
    {"tent", "Tent", false},
    {"gaussian", "Gaussian", false},
    {"mitchell", "Mitchell", false},
    {"catmullrom", "Catmull", false},
    {"lanczos", "Lanczos", true},
};

// The sampler element that the sensor holds after its film. An integrator that needs the
// "independent" sampler gets it, with the page's sample count and a warning.
std::string ExportSampler();
// The rfilter element that the film holds after its own properties.
std::string ExportReconstructionFilter();

}  // namespace ostrake
