#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "render/image_fragment.h"
#include "stand_in_images.h"
#include "render_view/render_view.h"
#include "support/plugin_test.h"

namespace ostrake::testing {
namespace {

using XSI::host::FragmentRecord;
using XSI::host::RenderRequest;
using XSI::host::RenderResult;

// The renderer item "Velorin Renderer" of the plug-in in this program, in the host's render view.
class RendererItemTest : public PluginTest {
protected:
    void SetUp() override {
        PluginTest::SetUp();
        std::string error;
        ASSERT_TRUE(view_.Initialize(error)) << error;
    }

    static RenderRequest Frame(unsigned int width, unsigned int height) {
        RenderRequest request;
        request.width = width;
        request.height = height;
        return request;
    }
    // A pixel's bytes in memory order.
    static std::array<uint8_t, 4> Bytes(uint32_t pixel) {
        std::array<uint8_t, 4> bytes;
        std::memcpy(bytes.data(), &pixel, 4);
        return bytes;
    }

    XSI::host::RenderView view_{"Velorin Renderer",
                                [](const std::string& name) { return dlsym(RTLD_DEFAULT, name.c_str()); }};
};

TEST_F(RendererItemTest, InitDeclaresTheItem) {
    const XSI::host::RendererDeclaration& declared = view_.Declared();
    EXPECT_EQ(declared.processTypes, (std::vector<int>{0}));
    EXPECT_EQ(declared.properties,
              (std::vector<XSI::host::RendererPropertyDeclaration>{{0, "Velorin Renderer.Velorin Renderer"}}));
    EXPECT_EQ(declared.imageFormats,
              (std::vector<XSI::host::ImageFormat>{
                  {"Softimage PIC", "pic", {{1, "RGBA", 3}}},
                  {"Foo Format", "foo", {{1, "RGBA", 3}, {1, "RGBA", 4}, {1, "RGB", 3}, {2, "Gray", 4}}}}));
    EXPECT_EQ(view_.Cleanup(), XSI::CStatus::OK);
    EXPECT_TRUE(Messages().empty());
}

// Tiles of 32 pixels from the bottom row, left to right; the last column and row of a
// 64-pixel frame are empty and still sent.
TEST_F(RendererItemTest, WholeFrameComesInTilesIncludingTheEmptyEdges) {
    RenderRequest request = Frame(64, 64);
    request.color[0] = 1.0, request.color[1] = 0.5, request.color[2] = 0.0, request.color[3] = 1.0;
    const RenderResult result = view_.Render(request);
    EXPECT_EQ(result.status, XSI::CStatus::OK);
    EXPECT_EQ(result.frame.fragments,
              (std::vector<FragmentRecord>{{0, 0, 32, 32},
                                           {32, 0, 32, 32},
                                           {64, 0, 0, 32},
                                           {0, 32, 32, 32},
                                           {32, 32, 32, 32},
                                           {64, 32, 0, 32},
                                           {0, 64, 32, 0},
                                           {32, 64, 32, 0},
                                           {64, 64, 0, 0}}));
    ASSERT_EQ(result.frame.pixels.size(), 64u * 64u);
    for (uint32_t pixel : result.frame.pixels) ASSERT_EQ(Bytes(pixel), (std::array<uint8_t, 4>{255, 127, 0, 255}));
    EXPECT_FALSE(result.sceneLockHeld);
}

TEST_F(RendererItemTest, CropWindowIsFilledAndNeverPassed) {
    RenderRequest request = Frame(128, 128);
    request.crop = XSI::host::CropWindow{10, 20, 100, 50};
    request.color[0] = request.color[1] = request.color[2] = request.color[3] = 1.0;
    const RenderResult result = view_.Render(request);
    EXPECT_EQ(result.status, XSI::CStatus::OK);
    EXPECT_EQ(result.frame.fragments.size(), 4u * 2u);
    for (const FragmentRecord& tile : result.frame.fragments) {
        EXPECT_LE(tile.offsetX + tile.width, 110u);
        EXPECT_LE(tile.offsetY + tile.height, 70u);
    }
    for (unsigned int y = 0; y < 128; ++y) {
        for (unsigned int x = 0; x < 128; ++x) {
            const bool inside = x >= 10 && x < 110 && y >= 20 && y < 70;
            ASSERT_EQ(result.frame.Pixel(x, y), inside ? 0xFFFFFFFFu : 0u) << x << ", " << y;
        }
    }
}

struct Packing {
    double red, green, blue, alpha;
    std::array<uint8_t, 4> bytes;
};

// Channels are clamped to 0..1 before packing; one that is not a number counts as 0.
TEST_F(RendererItemTest, ColourPacksRedInTheLowestByte) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Packing cases[] = {
        {1, 0.5, 0, 1, {255, 127, 0, 255}},
        {0.2, 0.4, 0.6, 0.8, {51, 102, 153, 204}},
        {-0.5, 1.5, 300, -1e300, {0, 255, 255, 0}},
        {nan, 0.999, 1.0 / 255.0, std::numeric_limits<double>::infinity(), {0, 254, 1, 255}},
    };
    for (const Packing& packing : cases) {
        EXPECT_EQ(Bytes(PackColor(packing.red, packing.green, packing.blue, packing.alpha)), packing.bytes)
            << packing.red << ", " << packing.green << ", " << packing.blue << ", " << packing.alpha;
    }
}

// A rendered pixel is shown in sRGB (alpha linear), clamped, rounded; not a number shows as 0.
TEST_F(RendererItemTest, DisplayColourIsSrgbClampedAndRounded) {
    for (const stand_in::KnownValue& value : stand_in::kColourValues) {
        EXPECT_EQ(Bytes(PackDisplayColor(value.linear, value.linear, value.linear, 1.0f)),
                  (std::array<uint8_t, 4>{value.shown, value.shown, value.shown, 255}))
            << value.linear;
    }
    for (const stand_in::KnownValue& value : stand_in::kAlphaValues) {
        EXPECT_EQ(Bytes(PackDisplayColor(0.0f, 0.0f, 0.0f, value.linear)), (std::array<uint8_t, 4>{0, 0, 0, value.shown}))
            << value.linear;
    }
    // The linear part of the curve ends at 0.0031308 (0.04045 in sRGB); the rest is a power.
    EXPECT_EQ(Bytes(PackDisplayColor(0.0031308f, 0.22f, 0.9f, 0.999f)), (std::array<uint8_t, 4>{10, 129, 243, 255}));
    EXPECT_EQ(Bytes(PackDisplayColor(-std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                                     1e-30f, 0.004f)),
              (std::array<uint8_t, 4>{0, 255, 0, 1}));
}

// An abort from another thread while the third tile is in hand ends the render after that
// tile; the next render starts afresh and renders the whole frame.
TEST_F(RendererItemTest, AbortDuringTheThirdTileEndsAfterIt) {
    RenderRequest request = Frame(64, 64);
    int tiles = 0;
    request.onFragment = [&](const FragmentRecord&, const XSI::host::RenderedFrame&) {
        if (++tiles == 3) std::thread([&] { EXPECT_EQ(view_.Abort(), XSI::CStatus::OK); }).join();
    };
    const RenderResult aborted = view_.Render(request);
    EXPECT_EQ(aborted.status, XSI::CStatus::Abort);
    EXPECT_EQ(aborted.frame.fragments.size(), 3u);

    const RenderResult next = view_.Render(Frame(64, 64));
    EXPECT_EQ(next.status, XSI::CStatus::OK);
    EXPECT_EQ(next.frame.fragments.size(), 9u);
}

// An abort wakes the wait between tiles at once: a frame of 336 tiles, which would take over
// 13 seconds of waiting, stops soon after an abort sent while it renders.
TEST_F(RendererItemTest, AbortFromAnotherThreadStopsALongRender) {
    std::atomic<int> tiles{0};
    RenderRequest request = Frame(640, 480);
    request.onFragment = [&](const FragmentRecord&, const XSI::host::RenderedFrame&) { tiles.fetch_add(1); };
    std::thread aborter([&] {
        while (tiles.load() < 2) std::this_thread::yield();
        view_.Abort();
    });
    const RenderResult result = view_.Render(request);
    aborter.join();
    EXPECT_EQ(result.status, XSI::CStatus::Abort);
    EXPECT_LT(result.frame.fragments.size(), 336u);
    EXPECT_TRUE(result.frame.started);
}

// Before the frame starts: a refused scene lock, or an abort while the scene is read, ends the
// render with the abort status and no frame. An abort while nothing renders is cleared by the
// next render's start.
TEST_F(RendererItemTest, NoFrameStartsAfterARefusedLockOrAnEarlyAbort) {
    RenderRequest refused = Frame(64, 64);
    refused.refuseSceneLock = true;
    RenderResult result = view_.Render(refused);
    EXPECT_EQ(result.status, XSI::CStatus::Abort);
    EXPECT_FALSE(result.frame.started);
    EXPECT_TRUE(result.frame.fragments.empty());

    RenderRequest abortedEarly = Frame(64, 64);
    abortedEarly.onSceneLock = [&] { std::thread([&] { view_.Abort(); }).join(); };
    result = view_.Render(abortedEarly);
    EXPECT_EQ(result.status, XSI::CStatus::Abort);
    EXPECT_FALSE(result.frame.started);
    EXPECT_FALSE(result.sceneLockHeld);

    EXPECT_EQ(view_.Abort(), XSI::CStatus::OK);
    EXPECT_EQ(view_.Cleanup(), XSI::CStatus::OK);
    result = view_.Render(Frame(64, 64));
    EXPECT_EQ(result.status, XSI::CStatus::OK);
    EXPECT_EQ(result.frame.fragments.size(), 9u);
}

}  // namespace
}  // namespace ostrake::testing
