/*
 * Drives a RenderView with a renderer item made of plain functions in place of a loaded plug-in.
 * Resolve gives the view the item's callbacks by name, Initialize looks them up, and Render then
 * reaches Process, which forwards to the function held in process. The fixture's tests look at
 * both sides of a render: what the callback sees and gets back through its RendererContext, and
 * what the RenderResult holds afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "render_view/render_view.h"
#include "builder/scene_builder.h"
#include "xsi_renderer.h"
#include "xsi_renderercontext.h"

namespace XSI::host {
namespace {

// A renderer item of the test's own, whose process callback each test writes.
std::function<CStatus(RendererContext&)> process;

CStatus Init(CRef& context) {
    Renderer renderer(Context(context).GetSource());
    renderer.AddProperty(siRenderPropertyOptions, "Test.Options");
    return CStatus::OK;
}
CStatus Nothing(CRef&) { return CStatus::OK; }
// Forwards to whatever process holds at the time. The lambdas put there capture locals of their
// test by reference, so a test that renders with this item must first assign its own; one left
// from an earlier test would refer to variables that are gone.
CStatus Process(CRef& context) {
    RendererContext renderer(context);
    return process(renderer);
}

// The keys are the item's name without its space, "Test Item" becoming "TestItem", plus a suffix
// for the callback. Casting to void* drops the function's type, so the entries must keep the
// signature CStatus(CRef&).
const std::map<std::string, void*> kCallbacks = {
    {"TestItem_Init", reinterpret_cast<void*>(&Init)},       {"TestItem_Term", reinterpret_cast<void*>(&Nothing)},
    {"TestItem_Cleanup", reinterpret_cast<void*>(&Nothing)}, {"TestItem_Abort", reinterpret_cast<void*>(&Nothing)},
    {"TestItem_Process", reinterpret_cast<void*>(&Process)},
};

void* Resolve(const std::string& name) {
    auto found = kCallbacks.find(name);
    return found == kCallbacks.end() ? nullptr : found->second;
}

// A fragment of one colour whose rows can fail.
class Fill final : public RendererImageFragment {
public:
    Fill(unsigned int x, unsigned int y, unsigned int width, unsigned int height, unsigned int pixel, bool fails = false)
        : x_(x), y_(y), width_(width), height_(height), pixel_(pixel), fails_(fails) {}
    unsigned int GetOffsetX() const override { return x_; }
    unsigned int GetOffsetY() const override { return y_; }
    unsigned int GetWidth() const override { return width_; }
    unsigned int GetHeight() const override { return height_; }
    // Ignores the row and the depth, as the rows are all alike. It writes the full width even when
    // it then reports failure, so the buffer must hold width_ values also for a clipped fragment:
    // one 5 wide at column 3 of a 4 wide frame still writes 5.
    bool GetScanlineRGBA(unsigned int, siImageBitDepth, unsigned int* pixels) const override {
        std::fill(pixels, pixels + width_, pixel_);
        return !fails_;
    }

private:
    unsigned int x_, y_, width_, height_, pixel_;
    bool fails_;
};

class RenderViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running on a view that is not ready.
        ASSERT_TRUE(view_.Initialize(error)) << error;
    }
    RenderView view_{"Test Item", Resolve};
};

TEST_F(RenderViewTest, ContextCarriesTheFrameTheTimeAndTheRendererProperty) {
    SceneBuilder scene;
    // The first request leaves its time unset, so the render takes frame 12 from here.
    scene.SetParameter(scene.Doc().playControl, "Current", 12.0);
    scene.Activate();
    RenderRequest request;
    request.width = 320;
    request.height = 200;
    request.crop = CropWindow{1, 2, 3, 4};
    request.color[0] = 0.25;
    request.color[3] = 0.75;
    std::vector<unsigned int> attributes;
    double time = 0, red = 0, alpha = 0;
    process = [&](RendererContext& context) {
        for (const char* name : {"ImageWidth", "ImageHeight", "CropLeft", "CropBottom", "CropWidth", "CropHeight"}) {
            attributes.push_back(static_cast<unsigned int>(context.GetAttribute(name)));
        }
        time = context.GetTime();
        Property property = context.GetRendererProperty(time);
        red = property.GetParameterValue("Color_R", time);
        alpha = property.GetParameterValue("Color_A", time);
        return CStatus::OK;
    };
    EXPECT_EQ(view_.Render(request).status, CStatus::OK);
    EXPECT_EQ(attributes, (std::vector<unsigned int>{320, 200, 1, 2, 3, 4}));
    EXPECT_EQ(time, 12.0);
    EXPECT_EQ(red, 0.25);
    EXPECT_EQ(alpha, 0.75);

    // A time in the request wins over the play control's 12, and without a crop the window is the
    // whole frame: offset 0, 0 and size 320 by 200.
    request.time = 3;
    request.crop.reset();
    // The callback appends, so the six values of the first render must go first.
    attributes.clear();
    view_.Render(request);
    EXPECT_EQ(time, 3.0);
    EXPECT_EQ(attributes, (std::vector<unsigned int>{320, 200, 0, 0, 320, 200}));
}

// Fragments need a frame; what lies outside the frame is dropped; a row that cannot be read
// fails the fragment.
TEST_F(RenderViewTest, FragmentsAreCopiedIntoTheFrameAndClipped) {
    CStatus before, inside, across, outside, failing;
    process = [&](RendererContext& context) {
        before = context.NewFragment(Fill(0, 0, 1, 1, 9));
        context.NewFrame(4, 3);
        inside = context.NewFragment(Fill(0, 0, 2, 1, 1));
        // Starts at column 3, row 1 of a frame 4 wide and 3 high: one column and two rows of it
        // fit, so the value 2 lands at indices 1*4+3 = 7 and 2*4+3 = 11.
        across = context.NewFragment(Fill(3, 1, 5, 5, 2));
        // Column 4 is the first one past the frame, so nothing is copied, yet the call succeeds.
        outside = context.NewFragment(Fill(4, 0, 2, 2, 3));
        failing = context.NewFragment(Fill(0, 2, 1, 1, 4, true));
        return CStatus::OK;
    };
    const RenderResult result = view_.Render(RenderRequest());
    EXPECT_EQ(before, CStatus::Unexpected);
    EXPECT_EQ(inside, CStatus::OK);
    EXPECT_EQ(across, CStatus::OK);
    EXPECT_EQ(outside, CStatus::OK);
    EXPECT_EQ(failing, CStatus::Fail);
    EXPECT_EQ(result.frame.pixels, (std::vector<uint32_t>{1, 1, 0, 0,    // bottom row
                                                          0, 0, 0, 2,    //
                                                          0, 0, 0, 2}));
    // Five fragments were offered. The one before NewFrame is not recorded, while the one outside
    // the frame and the failing one are.
    EXPECT_EQ(result.frame.fragments.size(), 4u);
}

TEST_F(RenderViewTest, SceneLockCanBeRefusedAndIsReleasedAfterTheRender) {
    CStatus locked, unlocked, unlockedAgain;
    process = [&](RendererContext& context) {
        Renderer renderer(context.GetSource());
        locked = renderer.LockSceneData();
        unlocked = renderer.UnlockSceneData();
        unlockedAgain = renderer.UnlockSceneData();
        // Left locked when the callback returns, to give the result a held lock to report.
        renderer.LockSceneData();
        return CStatus::OK;
    };
    RenderResult result = view_.Render(RenderRequest());
    EXPECT_EQ(locked, CStatus::OK);
    EXPECT_EQ(unlocked, CStatus::OK);
    EXPECT_EQ(unlockedAgain, CStatus::Unexpected);
    EXPECT_TRUE(result.sceneLockHeld);

    RenderRequest refused;
    refused.refuseSceneLock = true;
    // Runs the same callback again, which overwrites locked. Its last lock attempt is refused too,
    // so no lock is held at the end.
    result = view_.Render(refused);
    EXPECT_NE(locked, CStatus::OK);
    EXPECT_FALSE(result.sceneLockHeld);
}

// Not a fixture test, since the fixture demands that Initialize succeeds. Resolve knows just the
// TestItem names, so the lookup of OtherItem_Init gives null.
TEST(RenderViewItemTest, AnItemWithoutAllItsCallbacksIsRefused) {
    RenderView view("Other Item", Resolve);
    std::string error;
    EXPECT_FALSE(view.Initialize(error));
    EXPECT_EQ(error, "the plug-in exports no OtherItem_Init");
    EXPECT_EQ(view.Render(RenderRequest()).status, CStatus::Unexpected);
}

}  // namespace
}  // namespace XSI::host
