/*
 * Turns the page's integrator choice into the integrator element of the scene text, and answers
 * for the sampler code whether that choice restricts the sampler. Both functions look into the
 * same table by bsurfaceint, so the element written and the sampler rule follow one setting. The
 * entry's properties value decides which child lines appear.
 */
#include "export/driver/integrator.h"

#include "export/common/scene_text.h"
#include "export/common/setting_minimum.h"
#include "export/common/table_choice.h"

namespace ostrake {
namespace {

constexpr const char* kIndent = "  ";

}  // namespace

std::string ExportIntegrator() {
    const ExportSettings& settings = Settings();
    const IntegratorEntry& integrator = ChosenEntry(kIntegrators, "bsurfaceint", settings.bsurfaceint);
    std::string out = "\n";
    text::Element(out, "", "integrator").Attr("type", integrator.type).Open();
    switch (integrator.properties) {
        // Both counts are fixed here and read no page setting.
        case IntegratorProperties::DirectSamples:
            text::ValueLine(out, kIndent, "integer", "emitterSamples", 12);
            text::ValueLine(out, kIndent, "integer", "bsdfSamples", 8);
            break;
        case IntegratorProperties::PathDepths:
            // The renderer refuses a maxDepth of 0 (only -1, no limit, or 1 and above) and an
            // rrDepth below 1.
            text::ValueLine(out, kIndent, "integer", "maxDepth",
                            settings.bmaxdepth == -1 ? -1 : AtLeast("bmaxdepth", settings.bmaxdepth, 1));
            text::ValueLine(out, kIndent, "integer", "rrDepth", AtLeast("bRRStartingDepth", settings.bRRStartingDepth, 1));
            text::ValueLine(out, kIndent, "boolean", "strictNormals", settings.bStricSurfNormals ? "true" : "false");
            break;
        case IntegratorProperties::None:
            break;
    }
    text::EndTag(out, "", "integrator");
    return out;
}

const IntegratorEntry* IntegratorNeedingIndependentSampler() {
    // EntryAt can give no entry, hence the null test before the flag is read; ptracer, pssmlt and
    // mlt are the entries that yield a pointer.
    const IntegratorEntry* integrator = EntryAt(std::span<const IntegratorEntry>(kIntegrators), Settings().bsurfaceint);
    return integrator && integrator->needsIndependentSampler ? integrator : nullptr;
}

}  // namespace ostrake
