/*
 * Writes the integrator element of the scene from the export settings. The chosen table row gives
 * the type, and its properties value decides which child elements stand between Open and EndTag,
 * so a new kind of properties needs its own case in the switch. Both functions read the same
 * setting but treat an index outside the table differently.
 */
#include "export/integrator.h"

#include "export/scene_text.h"
#include "export/table_choice.h"

namespace ostrake {
namespace {

constexpr const char* kIndent = "  ";

void AppendInteger(std::string& out, const char* name, int value) {
    text::Element(out, kIndent, "integer").Attr("name", name).Attr("value", value).Empty();
}

}  // namespace

std::string ExportIntegrator() {
    const ExportSettings& settings = Settings();
    const IntegratorEntry& integrator = ChosenEntry(kIntegrators, "bsurfaceint", settings.bsurfaceint);
    std::string out = "\n";
    text::Element(out, "", "integrator").Attr("type", integrator.type).Open();
    switch (integrator.properties) {
        case IntegratorProperties::DirectSamples:
            AppendInteger(out, "emitterSamples", 12);
            AppendInteger(out, "bsdfSamples", 8);
            break;
        case IntegratorProperties::PathDepths:
            AppendInteger(out, "maxDepth", settings.bmaxdepth);
            AppendInteger(out, "rrDepth", settings.bRRStartingDepth);
            text::Element(out, kIndent, "boolean")
                .Attr("name", "strictNormals")
                .Attr("value", settings.bStricSurfNormals ? "true" : "false")
                .Empty();
            break;
        case IntegratorProperties::None:
            break;
    }
    text::EndTag(out, "", "integrator");
    return out;
}

const IntegratorEntry* IntegratorNeedingIndependentSampler() {
    // Unlike ChosenEntry this logs nothing and takes no fallback: an index outside the table gives
    // nullptr, as does a row without the flag.
    const IntegratorEntry* integrator = EntryAt(kIntegrators, Settings().bsurfaceint);
    return integrator && integrator->needsIndependentSampler ? integrator : nullptr;
}

}  // namespace ostrake
