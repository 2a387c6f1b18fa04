/*
 * Checks the text written for a scene's integrator, sampler and reconstruction filter. The three
 * writers take no arguments: a test puts indices and values in the shared Settings(), calls a
 * writer, then compares the returned text and the logged messages. The tests cover valid indices,
 * indices outside a list, samplers replaced because of the integrator, and numbers below the
 * minimum. The loops over case tables reset the settings and clear the log on each turn, so that
 * nothing carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "export/driver/integrator.h"
#include "export/driver/sampler_filter.h"
#include "settings/record/export_settings.h"
#include "support/plugin_test.h"
#include "xsi_application.h"

namespace ostrake::testing {
namespace {

class SensorTablesTest : public PluginTest {};

// Every entry of the integrator, sampler and filter lists, each against its golden file. The
// settings that only some entries read are set off their defaults, so that a value read by
// the wrong entry shows.
TEST_F(SensorTablesTest, EveryTableEntryMatchesItsGolden) {
    ExportSettings& settings = Settings();
    settings.bmaxdepth = 7;
    settings.bRRStartingDepth = 3;
    settings.bStricSurfNormals = true;
    settings.edimension = 4;
    settings.pixelsamples = 16;
    for (int index = 0; index < static_cast<int>(std::size(kIntegrators)); ++index) {
        settings.bsurfaceint = index;
        settings.bsampler = 0;  // the sampler the MLT integrators need, so none is replaced
        // The golden file is named after the entry's type, so renaming or adding an entry calls
        // for a matching file.
        EXPECT_TRUE(MatchesGolden(ExportIntegrator(), std::string("integrators/") + kIntegrators[index].type + ".xml"));
    }
    // The loop above ends on the last integrator. One that keeps the chosen sampler is set here,
    // since an integrator such as 11 or 12 would turn the entries into "independent".
    settings.bsurfaceint = 1;
    for (int index = 0; index < static_cast<int>(std::size(kSamplers)); ++index) {
        settings.bsampler = index;
        EXPECT_TRUE(MatchesGolden(ExportSampler(), std::string("sensor-samplers/") + kSamplers[index].type + ".xml"));
    }
    for (int index = 0; index < static_cast<int>(std::size(kFilters)); ++index) {
        settings.bfilter = index;
        EXPECT_TRUE(
            MatchesGolden(ExportReconstructionFilter(), std::string("sensor-filters/") + kFilters[index].type + ".xml"));
    }
    // Checked once after all three loops: no valid index may log a message, be it about a range or
    // a replaced sampler.
    EXPECT_TRUE(Messages().empty());
}

// Only the integrator index is set, so the depths 10 and 1 and the false switch are the defaults
// of the settings.
TEST_F(SensorTablesTest, PathIntegratorWritesItsDepthsAndSwitch) {
    Settings().bsurfaceint = 2;
    EXPECT_EQ(ExportIntegrator(),
              "\n<integrator type=\"path\">\n"
              "  <integer name=\"maxDepth\" value=\"10\"/>\n"
              "  <integer name=\"rrDepth\" value=\"1\"/>\n"
              "  <boolean name=\"strictNormals\" value=\"false\"/>\n"
              "</integrator>\n");
}

struct OutOfTableCase {
    int ExportSettings::*setting;
    const char* scriptName;
    int value;
    std::string (*writer)();
    const char* typeWritten;
    int last;  // the list's last index
};

TEST_F(SensorTablesTest, IndexOutsideItsTableWritesThePageDefaultWithAWarning) {
    const OutOfTableCase cases[] = {
        {&ExportSettings::bsurfaceint, "bsurfaceint", 14, ExportIntegrator, "direct", 13},
        {&ExportSettings::bsurfaceint, "bsurfaceint", 15, ExportIntegrator, "direct", 13},
        {&ExportSettings::bsurfaceint, "bsurfaceint", -1, ExportIntegrator, "direct", 13},
        {&ExportSettings::bsampler, "bsampler", 6, ExportSampler, "ldsampler", 5},
        {&ExportSettings::bsampler, "bsampler", 10, ExportSampler, "ldsampler", 5},
        {&ExportSettings::bfilter, "bfilter", 6, ExportReconstructionFilter, "gaussian", 5},
        {&ExportSettings::bfilter, "bfilter", 10, ExportReconstructionFilter, "gaussian", 5},
    };
    for (const OutOfTableCase& c : cases) {
        // Without the reset, a bad index from an earlier case would stay in place; without the
        // cleared log, its warning would break the exact comparison below.
        ResetSettings();
        XSI::host::ClearLog();
        Settings().*c.setting = c.value;
        const std::string label = std::string(c.scriptName) + " " + std::to_string(c.value);
        // The writer runs here, before the log is read. For bsurfaceint 14 the label "bsurfaceint
        // 14" also begins the expected message, which goes on with "is outside 0 to 13" and names
        // "direct" as the type written.
        EXPECT_NE(c.writer().find(std::string(" type=\"") + c.typeWritten + "\""), std::string::npos) << label;
        EXPECT_EQ(Messages(), std::vector<std::string>{label + " is outside 0 to " + std::to_string(c.last) + "; \"" +
                                                       c.typeWritten + "\" is written instead"});
        EXPECT_EQ(Messages(XSI::siWarningMsg).size(), 1u) << label;
    }
}

struct SamplerCase {
    int integrator, sampler;
    const char* samplerWritten;
    const char* warning;  // nullptr: none
};

// The MLT integrators and the particle tracer run only with the independent sampler; it keeps
// the page's sample count.
TEST_F(SensorTablesTest, SomeIntegratorsGetTheIndependentSampler) {
    const SamplerCase cases[] = {
        {11, 2, "independent",
         "Integrator \"pssmlt\" needs the independent sampler; the sampler is written as \"independent\" in place of "
         "\"ldsampler\""},
        {12, 4, "independent",
         "Integrator \"mlt\" needs the independent sampler; the sampler is written as \"independent\" in place of "
         "\"halton\""},
        {5, 1, "independent",
         "Integrator \"ptracer\" needs the independent sampler; the sampler is written as \"independent\" in place of "
         "\"stratified\""},
        {12, 0, "independent", nullptr},
        {2, 2, "ldsampler", nullptr},
        {15, 3, "hammersley", nullptr},  // an index outside the list stands for "direct"
    };
    for (const SamplerCase& c : cases) {
        ResetSettings();
        XSI::host::ClearLog();
        Settings().bsurfaceint = c.integrator;
        Settings().bsampler = c.sampler;
        Settings().pixelsamples = 8;
        const std::string label = "integrator " + std::to_string(c.integrator) + " sampler " + std::to_string(c.sampler);
        // ExportIntegrator is not called first: the replacement follows from the integrator index
        // in the settings, not from the order of the two writers.
        const std::string sampler = ExportSampler();
        // The independent sampler is compared whole to show that the count of 8 is kept; for the
        // others the type is enough.
        if (std::string(c.samplerWritten) == "independent") {
            EXPECT_EQ(sampler,
                      "\t<sampler type=\"independent\">\n"
                      "\t\t<integer name=\"sampleCount\" value=\"8\"/>\n"
                      "\t</sampler>\n")
                << label;
        } else {
            EXPECT_NE(sampler.find(std::string("type=\"") + c.samplerWritten + "\""), std::string::npos) << label;
        }
        if (c.warning) {
            EXPECT_EQ(Messages(XSI::siWarningMsg), std::vector<std::string>{c.warning}) << label;
        } else {
            // This holds for integrator 15 too: ExportSampler stays silent about the index outside
            // the list, while ExportIntegrator warns of it in the test above.
            EXPECT_TRUE(Messages().empty()) << label;
        }
    }
}

struct MinimumCase {
    int ExportSettings::*setting;
    int value;
    const char* line;     // the line written
    const char* warning;  // nullptr: none
};

// The renderer refuses a path depth of 0 and a roulette depth below 1, and renders nothing
// with no sample: the smallest value it takes is written, with a warning.
TEST_F(SensorTablesTest, ValuesBelowWhatTheRendererTakesWriteItsSmallest) {
    // A value of -1 passes unchanged for bmaxdepth but is raised to 1 for bRRStartingDepth, so the
    // two limits cannot share one check.
    const MinimumCase cases[] = {
        {&ExportSettings::bmaxdepth, 0, "<integer name=\"maxDepth\" value=\"1\"/>", "bmaxdepth 0 is below 1; 1 is written"},
        {&ExportSettings::bmaxdepth, -1, "<integer name=\"maxDepth\" value=\"-1\"/>", nullptr},  // no limit
        {&ExportSettings::bmaxdepth, -2, "<integer name=\"maxDepth\" value=\"1\"/>", "bmaxdepth -2 is below 1; 1 is written"},
        {&ExportSettings::bRRStartingDepth, 0, "<integer name=\"rrDepth\" value=\"1\"/>",
         "bRRStartingDepth 0 is below 1; 1 is written"},
        {&ExportSettings::bRRStartingDepth, -1, "<integer name=\"rrDepth\" value=\"1\"/>",
         "bRRStartingDepth -1 is below 1; 1 is written"},
        {&ExportSettings::pixelsamples, 0, "<integer name=\"sampleCount\" value=\"1\"/>",
         "pixelsamples 0 is below 1; 1 is written"},
        {&ExportSettings::pixelsamples, 1, "<integer name=\"sampleCount\" value=\"1\"/>", nullptr},
    };
    for (const MinimumCase& c : cases) {
        ResetSettings();
        XSI::host::ClearLog();
        // Integrator 2 is "path", which writes both maxDepth and rrDepth; the sampler adds
        // sampleCount, so the joined text can hold the line of any case.
        Settings().bsurfaceint = 2;
        Settings().*c.setting = c.value;
        const std::string written = ExportIntegrator() + ExportSampler();
        EXPECT_NE(written.find(c.line), std::string::npos) << c.line << "\n" << written;
        // A nullptr has to become an empty list, since a std::string cannot be built from it; the
        // empty list then demands that the value gave no warning.
        EXPECT_EQ(Messages(XSI::siWarningMsg), c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{})
            << c.line;
    }
}

}  // namespace
}  // namespace ostrake::testing
