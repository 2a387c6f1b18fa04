/*
 * Holds the settings page as constant data: five tables of layout steps, one per tab, gathered
 * into a table of tabs that SettingsPageTabs hands out. Small constexpr helpers each build one
 * step, and modifiers such as LabelPercentage chain onto a step by returning a changed copy.
 * Nesting is expressed by order alone, so moving a step can change the group or row it falls in. A
 * control is tied to its setting by the spelling of its name. The integrator, sampler and filter
 * lists are derived at compile time from the export writers' tables.
 */
#include "settings/page/page_layout_table.h"

#include <array>

#include "export/driver/integrator.h"
#include "export/driver/sampler_filter.h"

#include "plugin/state/identity.h"
#include "xsi_ppglayout.h"

namespace ostrake {
namespace {

// The helpers use designated initializers, which must follow the order of the fields in
// LayoutStep; fields left out keep the defaults given there.
constexpr LayoutStep Group(const char* label = "") { return {.kind = LayoutStepKind::Group, .label = label}; }
constexpr LayoutStep EndGroup() { return {.kind = LayoutStepKind::EndGroup}; }
constexpr LayoutStep Row() { return {.kind = LayoutStepKind::Row}; }
constexpr LayoutStep EndRow() { return {.kind = LayoutStepKind::EndRow}; }
// Only the name is required. To reach the third argument without giving a label, pass an empty
// one, as Height does on the Main tab.
constexpr LayoutStep Item(const char* name, const char* label = "", const char* controlType = "") {
    return {.kind = LayoutStepKind::Item, .name = name, .label = label, .controlType = controlType};
}
// The step holds a span, not a copy, so the choices must outlive it. A constexpr table of steps
// can refer only to static storage, which is why the choice arrays are constants at namespace
// scope.
constexpr LayoutStep List(const char* name, std::span<const ListChoice> choices, const char* label) {
    return {.kind = LayoutStepKind::EnumControl, .name = name, .label = label, .controlType = XSI::siControlCombo,
            .choices = choices};
}
// Leaves choices empty, so whoever carries out the steps must tell this kind apart from
// EnumControl, which brings its items along.
constexpr LayoutStep CameraList(const char* name, const char* label) {
    return {.kind = LayoutStepKind::CameraList, .name = name, .label = label, .controlType = XSI::siControlCombo};
}
// A name may occur on more than one button: export_vel and render_vel stand on both the Main and
// the Render tab.
constexpr LayoutStep Button(const char* name, const char* label) {
    return {.kind = LayoutStepKind::Button, .name = name, .label = label};
}
// Width comes first: Spacer(5, 2) is 5 wide and 2 high.
constexpr LayoutStep Spacer(int width, int height) {
    return {.kind = LayoutStepKind::Spacer, .width = width, .height = height};
}
// The text travels in the label field and the name stays empty, so such a step cannot be found by
// name.
constexpr LayoutStep Text(const char* text) { return {.kind = LayoutStepKind::StaticText, .label = text}; }

constexpr char kSceneFilter[] = "Velorin Scenes|*.xml";
constexpr char kSceneFileFilter[] = "Velorin Scene files|*.xml";

// The number beside each label is the value the control stores. Items may be reordered if each
// keeps its number, but renumbering changes what an already stored setting means.
constexpr ListChoice kTgaModes[] = {{"Y", 0}, {"RGB", 1}, {"RGBA", 2}};
constexpr ListChoice kDepthModes[] = {{"Camera Start/End clip", 0}, {"Min/Max", 1}, {"None", 2}};
// The numbers are not shared with the TGA list: RGB is 1 there and 2 here, RGBA is 2 there and 3
// here.
constexpr ListChoice kPngModes[] = {{"Y", 0}, {"YA", 1}, {"RGB", 2}, {"RGBA", 3}};
constexpr ListChoice kRenderModes[] = {{"GUI", 0}, {"Console", 1}};
constexpr ListChoice kEngines[] = {{"Classic", 0}};
// The integrator, sampler and filter lists are the writers' own tables: the item at index i
// stores i, which picks the table's entry i.
template <typename Entry, size_t N>
constexpr std::array<ListChoice, N> ChoicesOf(const Entry (&entries)[N]) {
    // N is deduced from the writers' array, so an entry added there lengthens the list with no
    // edit here. The result is a std::array because a function cannot return a plain array.
    std::array<ListChoice, N> choices{};
    // Three entries store 0, 1 and 2. Inserting one in the middle shifts the numbers after it, so
    // a stored 2 would then pick another entry; appending at the end keeps stored values valid.
    for (size_t i = 0; i < N; ++i) choices[i] = {entries[i].label, static_cast<int>(i)};
    return choices;
}
// SamplerRule compares the stored index with 0 and 1, so the order of kSamplers has to agree with
// its branches.
constexpr auto kSamplerChoices = ChoicesOf(kSamplers);
constexpr auto kFilterChoices = ChoicesOf(kFilters);
// The index stored in bsurfaceint is also what IntegratorControlsShown switches on, so the order
// of kIntegrators has to agree with its case numbers.
constexpr auto kIntegratorChoices = ChoicesOf(kIntegrators);

// The TGA and EXR groups sit side by side inside one row, while PNG has a group of its own below.
// Steps such as mode_rtga stay in the table even while ImageFormatRule hides them, since the rule
// only sets a flag on the parameter.
constexpr LayoutStep kMainTab[] = {
    Group("Image"),
    Row(),
    Item("Width"),
    Item("Height", "", XSI::siUINoSlider),
    EndRow(),
    Item("gamma", "Gamma"),
    EndRow(),  // no row is open here
    Row(),
    Group(),
    Item("save_tga", "TGA"),
    List("mode_rtga", kTgaModes, "Mode"),
    Item("tga_gamut", "Gamut Clamp"),
    EndGroup(),
    Group(),
    Item("save_exr", "EXR"),
    List("mode_Znorm", kDepthModes, "Mode Zbuffer"),
    EndGroup(),
    EndRow(),
    Group(),
    Row(),
    Item("save_png_16", "16 Bits"),
    List("mode_rpng", kPngModes, "Mode"),
    EndRow(),
    Row(),
    Item("png_gamut", "Gamut Clamp"),
    Item("save_png", "PNG"),
    EndRow(),
    EndGroup(),
    Item("fileExport", "Out File", XSI::siControlFilePath).FileFilter(kSceneFilter),
    CameraList("bcamera", "Camera"),
    EndGroup(),
    Group("Export hidden items..."),
    Row(),
    Item("use_hidden_obj", "Geometry"),
    Item("use_hidden_cam", "Cameras"),
    EndRow(),
    Row(),
    Item("use_hidden_light", "Lights"),
    Item("use_hidden_surf", "Surfaces"),
    EndRow(),
    EndGroup(),
    Group("Geometry"),
    Item("bplymesh", "Use PLY format ( by Default is OBJ )"),
    Item("bplybinary", "Binary PLY"),
    Row(),
    Item("smooth_mesh", "Export normal data"),
    Item("over_geo", "Override Geometry"),
    EndRow(),
    Item("bhaircurves", "Hair as curves"),
    EndGroup(),
    Row(),
    Button("export_vel", "Export to XML file"),
    Button("render_vel", "Render scene"),
    EndRow(),
};

// The animation row places the frame step between the two buttons, following step order. The
// initial value of binPath is filled in by DefineSettingsProperty.
constexpr LayoutStep kGeneralTab[] = {
    Group("Engine"),
    Row(),
    List("brmode", kRenderModes, "Render"),
    List("bengine", kEngines, "Engine"),
    EndRow(),
    Row(),
    Item("bthreads", "Threads"),
    Item("loglevel", "Debug Msg"),
    EndRow(),
    Item("binPath", "Velorin Path", XSI::siControlFolder).LabelPercentage(55),
    Item("bservers", "Render servers").LabelPercentage(55),
    EndGroup(),
    Spacer(1, 0),
    Group("Animation / Particles"),
    Row(),
    Button("render_ani", "Render anim"),
    Item("bframestep", "Frame Step", XSI::siUINoSlider),
    Button("export_ani", "Export anim"),
    EndRow(),
    EndGroup(),
};

// The first group lists the controls of all integrators together, and IntegratorRule then leaves
// visible those that apply: with bsurfaceint at 6, only bmaxdepth remains beside the integrator
// list. The names bmaxeyedepth and bmaxeyedepht are two separate parameters, and the rules look up
// both spellings, so a name must be changed in both places or in neither.
constexpr LayoutStep kRenderTab[] = {
    Group("Surface Integrator"),
    Row(),
    List("bsurfaceint", kIntegratorChoices, "Integrator"),
    EndRow(),
    Group(),
    Item("bshadowraycount", "Shadow Ray Count").LabelPercentage(70),
    Item("beye_depth", "Eye Depth").LabelPercentage(70),
    Item("blight_depth", "Light Depth").LabelPercentage(70),
    Item("beyerrthre", "Eye RR Thresh.").LabelPercentage(70),
    Item("blightrrthre", "Light RR Thresh.").LabelPercentage(70),
    Item("bnsets", "Number of sets").LabelPercentage(70),
    Item("bnlights", "Number of lights").LabelPercentage(70),
    Item("bmindist", "Min. Distance").LabelPercentage(70),
    Item("bmaxeyedepth", "Max. eye depth").LabelPercentage(70),
    Item("bmaxphotondepth", "Max. photon depth").LabelPercentage(70),
    Item("bdirectphotons", "Direct photons").LabelPercentage(70),
    Item("bcausticphotons", "Caustic photons").LabelPercentage(70),
    Item("bindirectphotons", "Indirect photons").LabelPercentage(70),
    Item("bradiancephotons", "Radiance photons").LabelPercentage(70),
    Item("bnphotonsused", "Num. photons used").LabelPercentage(70),
    Item("bmaxphotondist", "Max. photons dist").LabelPercentage(70),
    Item("bfinalgather", "Final Gahter"),
    Item("bfinalgathersamples", "F. Gather samples").LabelPercentage(70),
    Item("bgatherangle", "Gather angle").LabelPercentage(70),
    Item("bmaxdepth", "Maximun depth").LabelPercentage(70),
    Item("bRRStartingDepth", "RR Starting depth").LabelPercentage(70),
    Item("bStricSurfNormals", "Strict Surface Normals").WidthPercentage(30),
    Group("Enable Debug").LabelPercentage(60),
    Row(),
    Item("bdbg_enabledirect", "Direct"),
    Item("bdbg_enableradiancemap", "Radiance map"),
    EndRow(),
    Row(),
    Item("bdbg_enableindircaustic", "Indirect caustics"),
    Item("bdbg_enableindirdiffuse", "Indirect diffuse"),
    EndRow(),
    Item("bdbg_enableindirspecular", "Enable indirect specular"),
    EndGroup(),
    Row(),
    Item("bmaxeyedepht", "Max Eye D.").LabelPercentage(80),
    Item("bmaxphoton", "Max Photon D.").LabelPercentage(80),
    EndRow(),
    Row(),
    Item("bpointxpass", "Hit point x pass").LabelPercentage(80),
    Item("bphotonsxpass", "Photons x pass").LabelPercentage(80),
    EndRow(),
    Row(),
    Item("bstartradius", "Start radius").LabelPercentage(80),
    Item("balpha", "Alpha").LabelPercentage(80),
    EndRow(),
    Row(),
    Item("bdlsampling", "Direct Light Sampling").LabelPercentage(80),
    Item("bincenvironment", "Include env.").LabelPercentage(80),
    EndRow(),
    EndGroup(),
    EndGroup(),
    Group("Sampler"),
    Row(),
    List("bsampler", kSamplerChoices, "Sampler"),
    EndRow(),
    Item("pixelsamples", "Samples per Pixel"),
    Item("edimension", "Efective dim.").LabelPercentage(60),
    Item("bmaxrej", "Max cons. rejects").LabelPercentage(60),
    EndGroup(),
    Group("Filter"),
    Row(),
    List("bfilter", kFilterChoices, "Filter"),
    EndRow(),
    Row(),
    Item("bxwidth", "X Width").LabelPercentage(40),
    Item("bywidth", "Y Width").LabelPercentage(40),
    EndRow(),
    Item("bfalpha", "Standar dev."),
    Row(),
    Item("bF_B", "B"),
    Item("bF_C", "C"),
    EndRow(),
    Item("bTau", "Num. of lobes"),
    EndGroup(),
    Row(),
    Button("export_vel", "Export XML file"),
    Button("render_vel", "Render scene"),
    EndRow(),
};

// Both file controls filter for XML, but only blxs_file chains OpensExistingFile: a scene to load
// must exist, while an export target may be new. The order of chained modifiers does not matter,
// as each sets one field on its copy.
constexpr LayoutStep kMaterialsTab[] = {
    Group(),
    Spacer(5, 2),
    Item("bmatPreview", "Material preview").LabelPercentage(60),
    Row(),
    Button("blpreview", "Render Preview Mat."),
    Button("bExportPrev", "Export Mat. definition"),
    EndRow(),
    Item("bmatPreviewExport", "Export to file", XSI::siControlFilePath).FileFilter(kSceneFilter).LabelPercentage(60),
    EndGroup(),
    Spacer(5, 2),
    Group("Load Velorin .XML scene file"),
    Spacer(5, 2),
    Item("blxs_file", "Find file..", XSI::siControlFilePath).OpensExistingFile().FileFilter(kSceneFileFilter),
    Button("bre_render", "Render loaded file"),
    EndGroup(),
};

// No step here has a name, so the tab has no control that stores a value and no button. The
// leading blanks are part of the texts.
constexpr LayoutStep kAboutTab[] = {
    Group(),
    Text(" Velorin Exporter for Autodesk Softimage."),
    Text(" Version alpha 0.1 for win32."),
    Group(),
    Text(kCreditsHeading),
    Text(kCreditsAuthors),
    EndGroup(),
    Group(),
    Text(" Collaborators:"),
    EndGroup(),
    Text(" Velorin is a physically based rendering system."),
    Text(kRendererAddress),
    EndGroup(),
};

// Two tab names end in a blank.
constexpr LayoutTab kTabs[] = {
    {"Main", kMainTab}, {"General ", kGeneralTab}, {"Render ", kRenderTab}, {"Materials", kMaterialsTab}, {"About", kAboutTab},
};

}  // namespace

// The span refers to static constants, so callers may keep it while the plug-in is loaded. Lengths
// come from the arrays themselves; adding a step or a tab needs no count.
std::span<const LayoutTab> SettingsPageTabs() { return kTabs; }

}  // namespace ostrake
