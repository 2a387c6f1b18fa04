#pragma once
#include "../standin.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"

// The state behind the renderer SDK: what a renderer item declared, the scene-data lock, and
// the render view's image. One state per renderer node (of the session document).
namespace XSI::host {

struct ImageSubType {
    int channelType = 0;
    std::string name;
    int bitDepth = 0;
    friend bool operator==(const ImageSubType&, const ImageSubType&) = default;
};

struct ImageFormat {
    std::string name;
    std::string extensions;
    std::vector<ImageSubType> subTypes;
    friend bool operator==(const ImageFormat&, const ImageFormat&) = default;
};

struct RendererPropertyDeclaration {
    int type = 0;
    std::string name;
    friend bool operator==(const RendererPropertyDeclaration&, const RendererPropertyDeclaration&) = default;
};

// What a renderer item declares in its initialisation, in order.
struct RendererDeclaration {
    std::vector<int> processTypes;
    std::vector<RendererPropertyDeclaration> properties;
    std::vector<ImageFormat> imageFormats;
};

struct FragmentRecord {
    unsigned int offsetX = 0;
    unsigned int offsetY = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    friend bool operator==(const FragmentRecord&, const FragmentRecord&) = default;
};

// The render view's image: the frame last started and the fragments received for it.
// Pixels are packed words (red in the lowest byte, alpha in the highest), row after row from
// the bottom of the frame.
struct RenderedFrame {
    bool started = false;
    unsigned int width = 0;
    unsigned int height = 0;
    std::vector<uint32_t> pixels;
    std::vector<FragmentRecord> fragments;

    uint32_t Pixel(unsigned int x, unsigned int y) const { return pixels.at(size_t(y) * width + x); }
};

struct RendererState {
    RendererDeclaration declared;
    // The renderer property that the render view shows (a node of the session document).
    ObjectId property = kNoObject;
    double time = 1.0;
    // The host refuses the scene-data lock; how often it is held now.
    bool refuseSceneLock = false;
    int sceneLocks = 0;
    RenderedFrame frame;
    // Called when the renderer takes the scene-data lock, and after each fragment is copied.
    std::function<void()> onSceneLock;
    std::function<void(const FragmentRecord&, const RenderedFrame&)> onFragment;
};

RendererState& AddRendererState(ObjectId renderer);
void RemoveRendererState(ObjectId renderer);
// The state of a renderer node, or nullptr for any other handle.
RendererState* FindRendererState(const CRef& renderer);

}  // namespace XSI::host
