/*
 * Decides which parameters of the settings page can be seen, given the values in the settings
 * record. A rule hides its whole group before it shows the names that apply, so the result does
 * not depend on what was visible before. The rules read Settings() and ignore the parameter they
 * are handed, so a new value must be stored before its rule runs. Only a flag on each parameter
 * changes; its value is left alone.
 */
#include "settings/page/visibility_rules.h"

#include <span>

#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"

namespace ostrake {
namespace {

using Names = std::span<const char* const>;

// The parameters are looked up in the list taken when a page last opened; a name that the
// list lacks gives an invalid parameter, on which the flag changes nothing.
void PutInspectable(const char* scriptName, bool inspectable) {
    XSI::Parameter parameter(State().settingsParameters.GetItem(XSI::CString(scriptName)));
    // The host's flag is a negative one, hence the negation: showing a parameter clears it.
    parameter.PutCapabilityFlag(XSI::siNotInspectable, !inspectable);
}

void HideParameter(const char* scriptName) { PutInspectable(scriptName, false); }
void ShowParameter(const char* scriptName) { PutInspectable(scriptName, true); }
void RequestRefresh(XSI::PPGEventContext& context) { context.PutAttribute("Refresh", true); }

void HideAll(Names names) {
    for (const char* name : names) HideParameter(name);
}
void ShowAll(Names names) {
    for (const char* name : names) ShowParameter(name);
}

constexpr const char* kFilterControls[] = {"bxwidth", "bywidth", "bfalpha", "ssample", "bF_B", "bF_C", "bTau"};

// Each name that one of the integrator tables below shows must also be listed here; otherwise it
// would stay visible after a switch to another integrator.
constexpr const char* kIntegratorControls[] = {
    "bdirectsampleall", "bdirectsamples", "bindirectsampleall", "bindirectsamples", "bdiffusereflectdepth",
    "bdiffusereflectsamples", "bdiffuserefractdepth", "bdiffuserefractsamples", "bdirectdiffuse", "bindirectdiffuse",
    "bglossyreflectdepth", "bglossyreflectsamples", "bglossyrefractdepth", "bglossyrefractsamples", "bdirectglossy",
    "bindirectglossy", "bspecularreflectdepth", "bspecularrefractdepth", "bdiff_reflect_reject_thr",
    "bdiff_refract_reject_thr", "bglossy_reflect_reject_thr", "bglossy_refract_reject_thr", "bdiff_reflect_reject",
    "bdiff_refract_reject", "bglossy_reflect_reject", "bglossy_refract_reject", "bshadowraycount", "bmaxphotondepth",
    "bmaxeyedepth", "bmaxphotondist", "bnphotonsused", "bindirectphotons", "bdirectphotons", "bcausticphotons",
    "bradiancephotons", "bfinalgather", "brenderingmode", "bfinalgathersamples", "bgatherangle", "bdistancethreshold",
    "bdbg_enabledirect", "bdbg_enableradiancemap", "bdbg_enableindircaustic", "bdbg_enableindirdiffuse",
    "bdbg_enableindirspecular", "bmaxeyedepht", "bmaxphoton", "bpointxpass", "bphotonsxpass", "bstartradius",
    "balpha", "bdlsampling", "bincenvironment", "blight_str", "bStricSurfNormals", "brrstrategy", "bmaxdepth",
    "bRRStartingDepth", "blight_depth", "beye_depth", "beyerrthre", "blightrrthre", "bnsets", "bnlights", "bmindist",
};

// What each integrator shows, by the value of bsurfaceint.
constexpr const char* kStrictNormals[] = {"bStricSurfNormals"};
constexpr const char* kPathControls[] = {"bmaxdepth", "bRRStartingDepth", "bStricSurfNormals"};
constexpr const char* kParticleTracerControls[] = {"bRRStartingDepth", "bmaxdepth"};
constexpr const char* kVirtualPointLightControls[] = {"bmaxdepth"};
constexpr const char* kPhotonMapControls[] = {"bdirectsamples", "bmaxdepth", "bRRStartingDepth"};
// Order within these tables has no effect: this one and kParticleTracerControls hold the same two
// names and show the same controls.
constexpr const char* kProgressivePhotonMapControls[] = {"bmaxdepth", "bRRStartingDepth"};

// The case numbers are positions in kIntegrators, since the page's list stores the index. For 0,
// or a value outside 1 to 8, the span is empty and the whole group stays hidden.
Names IntegratorControlsShown(int integrator) {
    switch (integrator) {
        case 1: return kStrictNormals;
        case 2:
        case 3:
        case 4: return kPathControls;
        case 5: return kParticleTracerControls;
        case 6: return kVirtualPointLightControls;
        case 7: return kPhotonMapControls;
        case 8: return kProgressivePhotonMapControls;
        default: return {};
    }
}

// The full sampler group: the three subsets below, plus bmaxrej, which SamplerRule shows by
// itself.
constexpr const char* kSamplerControls[] = {"bmutation",   "bmaxrej",      "buservarian", "bchainlength",
                                            "bpixsampler", "pixelsamples", "bbasampler",  "edimension"};
constexpr const char* kMutationControls[] = {"bmutation", "buservarian"};
constexpr const char* kChainControls[] = {"bchainlength", "bbasampler", "edimension"};
constexpr const char* kPixelSampleControls[] = {"bpixsampler", "pixelsamples"};

constexpr const char* kAcceleratorControls[] = {"bmaxprimsperleaf", "bfullsweepthreshold", "bskipfactor",
                                                "bcostsamples",     "bintersectcost",      "btraversalcost",
                                                "bmaxprims",        "bacmaxdepth",         "bemptybonus"};

// The switches save_tga, save_exr, save_png and bplymesh are left out of these lists on purpose of
// use: once hidden, a switch could not be turned on again from the page.
constexpr const char* kTgaControls[] = {"mode_rtga", "tga_gamut"};
constexpr const char* kExrControls[] = {"mode_Znorm"};
constexpr const char* kPngControls[] = {"mode_rpng", "save_png_16", "png_gamut"};
constexpr const char* kPlyControls[] = {"bplybinary"};

// Hides a file type's controls, and shows them again while that type is written.
void FileTypeControls(Names controls, bool saved) {
    HideAll(controls);
    if (saved) ShowAll(controls);
}

}  // namespace

void FilterRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext& context) {
    // No filter shows its own controls: which of them apply to which filter is not settled.
    HideAll(kFilterControls);
    RequestRefresh(context);
}

void IntegratorRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext& context) {
    HideAll(kIntegratorControls);
    // With bsurfaceint at 5, bRRStartingDepth and bmaxdepth are shown again and the rest of the
    // group stays hidden.
    ShowAll(IntegratorControlsShown(Settings().bsurfaceint));
    RequestRefresh(context);
}

void SamplerRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext& context) {
    const ExportSettings& settings = Settings();
    HideAll(kSamplerControls);
    // With bexpert on, this branch shows bmutation, buservarian and bmaxrej; with it off, only the
    // first two.
    if (settings.bsampler == 0) {
        ShowAll(kMutationControls);
        if (settings.bexpert) ShowParameter("bmaxrej");
    } else if (settings.bsampler == 1) {
        ShowAll(kChainControls);
        // With bbasampler at 2, bpixsampler and pixelsamples join the three chain controls; at 0,
        // bmutation and buservarian take their place.
        ShowAll(settings.bbasampler > 0 ? Names(kPixelSampleControls) : Names(kMutationControls));
    } else {
        // Every value other than 0 and 1 ends here, not just 2.
        ShowAll(kPixelSampleControls);
    }
    RequestRefresh(context);
}

void AcceleratorRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext& context) {
    // No accelerator shows its own controls; the accelerator's expert switch is not connected.
    HideAll(kAcceleratorControls);
    RequestRefresh(context);
}

void ImageFormatRule(const XSI::CString&, XSI::Parameter&, XSI::PPGEventContext& context) {
    const ExportSettings& settings = Settings();
    // The four lists share no name, so the order of these calls does not matter.
    FileTypeControls(kTgaControls, settings.save_tga);
    FileTypeControls(kExrControls, settings.save_exr);
    FileTypeControls(kPngControls, settings.save_png);
    // PLY is a mesh format, not an image format, but its switch works alike: bplybinary is shown
    // only while bplymesh is on.
    FileTypeControls(kPlyControls, settings.bplymesh);
    RequestRefresh(context);
}

}  // namespace ostrake
