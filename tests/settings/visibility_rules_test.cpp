// The visibility rules, seen on the page that the host draws: which controls each choice
// leaves on it, when the page is redrawn, and which page's parameters a rule changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plugin/state/run_state.h"
#include "plugins/property_pages.h"
#include "plugins/shown_page.h"
#include "settings/record/export_settings.h"
#include "settings/page/visibility_rules.h"
#include "support/plugin_test.h"
#include "xsi_customproperty.h"

namespace ostrake::testing {
namespace {

using Labels = std::vector<std::string>;
using XSI::host::LayoutItemKind;
using XSI::host::PageElement;

void CollectControlLabels(const PageElement& element, Labels& labels) {
    if (element.IsControl()) labels.push_back(element.label);
    for (const PageElement& child : element.children) CollectControlLabels(child, labels);
}

const PageElement* FindGroup(const PageElement& element, const std::string& label) {
    if (element.item.kind == LayoutItemKind::Group && element.label == label) return &element;
    for (const PageElement& child : element.children) {
        if (const PageElement* found = FindGroup(child, label)) return found;
    }
    return nullptr;
}

// The labels of the controls that the page shows in the group of that label, in page order.
Labels ShownIn(const XSI::CRef& property, const std::string& group) {
    Labels labels;
    for (const PageElement& tab : XSI::host::ShownPage(property)) {
        if (const PageElement* found = FindGroup(tab, group)) CollectControlLabels(*found, labels);
    }
    return labels;
}

bool Inspectable(const XSI::CRef& property, const std::string& name) {
    const XSI::Parameter parameter = XSI::CustomProperty(property).GetParameter(XSI::CString(name));
    return (parameter.GetCapabilities() & XSI::siNotInspectable) == 0;
}

class VisibilityRulesTest : public PluginTest {};

TEST_F(VisibilityRulesTest, EachIntegratorShowsItsOwnControlsAndRedraws) {
    AddSettingsProperty(true);
    const Labels path = {"Maximun depth", "RR Starting depth", "Strict Surface Normals"};
    const Labels depths = {"Maximun depth", "RR Starting depth"};
    const std::vector<std::pair<int, Labels>> cases = {
        {0, {}},          {1, {"Strict Surface Normals"}}, {2, path},   {3, path},  {4, path},
        {5, depths},      {6, {"Maximun depth"}},          {7, depths}, {8, depths}, {9, {}},
        {13, {}},         {15, {}},
    };
    for (const auto& [integrator, shown] : cases) {
        SCOPED_TRACE(integrator);
        const int redraws = XSI::host::PageRedrawCount(property_);
        Set("bsurfaceint", integrator);
        Labels expected = {"Integrator"};
        expected.insert(expected.end(), shown.begin(), shown.end());
        EXPECT_EQ(ShownIn(property_, "Surface Integrator"), expected);
        EXPECT_EQ(XSI::host::PageRedrawCount(property_), redraws + 1);
    }
    // Photon mapping also shows the direct-sample count, which has no control.
    Set("bsurfaceint", 7);
    EXPECT_TRUE(Inspectable(property_, "bdirectsamples"));
    Set("bsurfaceint", 8);
    EXPECT_FALSE(Inspectable(property_, "bdirectsamples"));
}

TEST_F(VisibilityRulesTest, SamplerControlsFollowTheSamplerAndItsSwitches) {
    AddSettingsProperty(true);
    struct Case {
        int sampler, baseSampler;
        bool expert;
        Labels shown;
        std::vector<std::string> inspectable;  // parameters without a control
    };
    const std::vector<Case> cases = {
        {0, 0, false, {"Sampler"}, {"bmutation", "buservarian"}},
        {0, 0, true, {"Sampler", "Max cons. rejects"}, {"bmutation", "buservarian"}},
        {1, 0, false, {"Sampler", "Efective dim."}, {"bchainlength", "bbasampler", "bmutation", "buservarian"}},
        {1, 2, true, {"Sampler", "Samples per Pixel", "Efective dim."}, {"bchainlength", "bbasampler", "bpixsampler"}},
        {2, 0, true, {"Sampler", "Samples per Pixel"}, {"bpixsampler"}},
        {5, 0, false, {"Sampler", "Samples per Pixel"}, {"bpixsampler"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sampler " << c.sampler << ", base " << c.baseSampler << ", expert "
                                          << c.expert);
        Set("bexpert", c.expert);
        Set("bbasampler", c.baseSampler);
        Set("bsampler", c.sampler);
        EXPECT_EQ(ShownIn(property_, "Sampler"), c.shown);
        for (const char* name : {"bmutation", "buservarian", "bchainlength", "bpixsampler", "bbasampler"}) {
            const bool expected = std::find(c.inspectable.begin(), c.inspectable.end(), name) != c.inspectable.end();
            EXPECT_EQ(Inspectable(property_, name), expected) << name;
        }
    }
}

// bexpert stores its value and leaves the page alone; the next sampler change follows it.
TEST_F(VisibilityRulesTest, ExpertSwitchActsAtTheNextSamplerChange) {
    AddSettingsProperty(true);
    Set("bsampler", 0);
    const int redraws = XSI::host::PageRedrawCount(property_);
    Set("bexpert", true);
    EXPECT_EQ(ShownIn(property_, "Sampler"), Labels{"Sampler"});
    EXPECT_EQ(XSI::host::PageRedrawCount(property_), redraws);
    Set("bsampler", 0);
    EXPECT_EQ(ShownIn(property_, "Sampler"), (Labels{"Sampler", "Max cons. rejects"}));
}

TEST_F(VisibilityRulesTest, FilterAndAcceleratorControlsNeverShow) {
    AddSettingsProperty(true);
    for (int filter = 0; filter <= 5; ++filter) {
        Set("bfilter", filter);
        EXPECT_EQ(ShownIn(property_, "Filter"), Labels{"Filter"}) << filter;
    }
    XSI::CustomProperty(property_).GetParameter("bxwidth").PutCapabilityFlag(XSI::siNotInspectable, false);
    Set("bfilter", 2);
    EXPECT_EQ(ShownIn(property_, "Filter"), Labels{"Filter"});
    for (int accelerator : {0, 2, 10}) {
        const int redraws = XSI::host::PageRedrawCount(property_);
        Set("bAccel", accelerator);
        for (const char* name : {"bmaxprimsperleaf", "bfullsweepthreshold", "bskipfactor", "bcostsamples",
                                 "bintersectcost", "btraversalcost", "bmaxprims", "bacmaxdepth", "bemptybonus"}) {
            EXPECT_FALSE(Inspectable(property_, name)) << accelerator << " " << name;
        }
        EXPECT_EQ(XSI::host::PageRedrawCount(property_), redraws + 1);
    }
}

// The image-file group labels of the Main tab, without the Out File control.
Labels ImageFileControls(const XSI::CRef& property) {
    Labels labels = ShownIn(property, "Image");
    labels.erase(labels.begin(), labels.begin() + 3);  // Width, Height, Gamma
    labels.resize(labels.size() - 2);                  // Out File, Camera
    return labels;
}

TEST_F(VisibilityRulesTest, EachImageFileTypeShowsItsControlsWhileItIsSaved) {
    AddSettingsProperty(true);
    EXPECT_EQ(ImageFileControls(property_), (Labels{"TGA", "EXR", "16 Bits", "Mode", "Gamut Clamp", "PNG"}));
    Set("save_tga", true);
    Set("save_exr", true);
    EXPECT_EQ(ImageFileControls(property_),
              (Labels{"TGA", "Mode", "Gamut Clamp", "EXR", "Mode Zbuffer", "16 Bits", "Mode", "Gamut Clamp", "PNG"}));
    Set("save_png", false);
    Set("save_exr", false);
    // Switching TGA off with the others off hides its mode and gamut, and redraws the page.
    const int redraws = XSI::host::PageRedrawCount(property_);
    Set("save_tga", false);
    EXPECT_EQ(ImageFileControls(property_), (Labels{"TGA", "EXR", "PNG"}));
    EXPECT_EQ(XSI::host::PageRedrawCount(property_), redraws + 1);
    // A parameter without a field only re-evaluates these controls.
    XSI::CustomProperty(property_).GetParameter("mode_rtga").PutCapabilityFlag(XSI::siNotInspectable, false);
    Set("bpresets", 3);
    EXPECT_EQ(ImageFileControls(property_), (Labels{"TGA", "EXR", "PNG"}));
}

// The binary switch applies to PLY side files only: it is on the page while PLY is chosen, also
// when a page opens with PLY on.
TEST_F(VisibilityRulesTest, BinaryPlyIsShownWhilePlyIsChosen) {
    AddSettingsProperty(true);
    const Labels objControls = ShownIn(property_, "Geometry");
    ASSERT_FALSE(objControls.empty());
    EXPECT_EQ(objControls.front(), "Use PLY format ( by Default is OBJ )");
    EXPECT_EQ(std::count(objControls.begin(), objControls.end(), "Binary PLY"), 0);
    Labels plyControls = objControls;
    plyControls.insert(plyControls.begin() + 1, "Binary PLY");
    Set("bplymesh", true);
    EXPECT_EQ(ShownIn(property_, "Geometry"), plyControls);
    Set("bplymesh", false);
    EXPECT_EQ(ShownIn(property_, "Geometry"), objControls);

    XSI::CustomProperty(property_).PutParameterValue("bplymesh", true);
    OpenPage();
    EXPECT_EQ(ShownIn(property_, "Geometry"), plyControls);
}

// At page open the rules run in the walk over the parameters, before the later parameters are
// stored: the sampler rule runs before bexpert is, so it follows the record's earlier value.
TEST_F(VisibilityRulesTest, PageOpenShowsWhatTheWalkLeaves) {
    DefineSettingsProperty();
    XSI::CustomProperty property(property_);
    property.PutParameterValue("bsampler", 0);
    property.PutParameterValue("bexpert", true);
    property.PutParameterValue("save_tga", true);
    property.PutParameterValue("save_png", false);
    property.PutParameterValue("bsurfaceint", 2);
    OpenPage();
    EXPECT_EQ(ShownIn(property_, "Sampler"), Labels{"Sampler"});
    // The image-file rule last runs after all three switches are stored.
    EXPECT_EQ(ImageFileControls(property_), (Labels{"TGA", "Mode", "Gamut Clamp", "EXR", "PNG"}));
    EXPECT_EQ(ShownIn(property_, "Surface Integrator"),
              (Labels{"Integrator", "Maximun depth", "RR Starting depth", "Strict Surface Normals"}));
    // The record now holds bexpert true: the next opening shows the rejects.
    OpenPage();
    EXPECT_EQ(ShownIn(property_, "Sampler"), (Labels{"Sampler", "Max cons. rejects"}));
}

// The rules look parameters up in the list of the page that opened last.
TEST_F(VisibilityRulesTest, ChangeOnTheFirstPageActsOnThePageOpenedLast) {
    const XSI::CRef first = AddSettingsProperty(true);
    const XSI::CRef second = DefineSettingsProperty("Second");
    OpenPage();
    property_ = first;
    Set("bsurfaceint", 2);
    EXPECT_EQ(ShownIn(second, "Surface Integrator"),
              (Labels{"Integrator", "Maximun depth", "RR Starting depth", "Strict Surface Normals"}));
    EXPECT_EQ(ShownIn(first, "Surface Integrator"), (Labels{"Integrator", "Strict Surface Normals"}));
}

// Before any page opened there is no list to look in: the rules change nothing and still ask
// for a redraw.
TEST_F(VisibilityRulesTest, RulesWithoutAnOpenedPageChangeNothing) {
    const XSI::CRef property = DefineSettingsProperty();
    ASSERT_EQ(State().settingsParameters.GetCount(), 0);
    XSI::Parameter parameter = XSI::CustomProperty(property).GetParameter("bsurfaceint");
    XSI::PPGEventContext context;
    IntegratorRule("bsurfaceint", parameter, context);
    EXPECT_TRUE(Inspectable(property, "bshadowraycount"));
}

}  // namespace
}  // namespace ostrake::testing
