/*
 * Writes the sampler and reconstruction filter elements from the page's choices. The filter
 * depends on its own setting alone, while the sampler also depends on the integrator:
 * ChosenSampler settles that conflict before ExportSampler writes anything.
 */
#include "export/driver/sampler_filter.h"

#include "export/driver/integrator.h"
#include "export/common/scene_text.h"
#include "export/common/setting_minimum.h"
#include "export/common/table_choice.h"

namespace ostrake {
namespace {

constexpr const char* kIndent = "\t";
constexpr const char* kPropertyIndent = "\t\t";

const SamplerEntry& ChosenSampler() {
    const SamplerEntry& chosen = ChosenEntry(kSamplers, "bsampler", Settings().bsampler);
    const IntegratorEntry* integrator = IntegratorNeedingIndependentSampler();
    // Relies on the independent entry staying first in kSamplers; reordering the table would
    // substitute another sampler.
    const SamplerEntry& independent = kSamplers[0];
    // Entries are compared by address, which works only while ChosenEntry returns a reference into
    // kSamplers and not a copy.
    if (!integrator || &chosen == &independent) return chosen;
    Log(std::string("Integrator \"") + integrator->type + "\" needs the independent sampler; the sampler is written as \"" +
            independent.type + "\" in place of \"" + chosen.type + "\"",
        XSI::siWarningMsg);
    return independent;
}

}  // namespace

std::string ExportSampler() {
    const ExportSettings& settings = Settings();
    const SamplerEntry& sampler = ChosenSampler();
    std::string out;
    text::Element(out, kIndent, "sampler").Attr("type", sampler.type).Open();
    // The switch follows the entry after any substitution: with ptracer and sobol chosen,
    // independent is written and no scramble line appears.
    switch (sampler.property) {
        case SamplerProperty::Dimension: text::ValueLine(out, kPropertyIndent, "integer", "dimension", settings.edimension); break;
        case SamplerProperty::Scramble: text::ValueLine(out, kPropertyIndent, "integer", "scramble", 1); break;
        case SamplerProperty::None: break;
    }
    // No sample at all would render nothing.
    text::ValueLine(out, kPropertyIndent, "integer", "sampleCount", AtLeast("pixelsamples", settings.pixelsamples, 1));
    text::EndTag(out, kIndent, "sampler");
    return out;
}

std::string ExportReconstructionFilter() {
    const FilterEntry& filter = ChosenEntry(kFilters, "bfilter", Settings().bfilter);
    std::string out;
    text::Element(out, kIndent, "rfilter").Attr("type", filter.type).Open();
    if (filter.writesLobes) text::ValueLine(out, kPropertyIndent, "integer", "lobes", 2);
    text::EndTag(out, kIndent, "rfilter");
    return out;
}

}  // namespace ostrake
