/*
 * Takes what a render plug-in declares, its scene locks and its finished pixels. The objects here
 * look up a shared RendererState on each call, so two Renderer objects for the same renderer see
 * the same declarations and lock count. A context finds that state through the source its node
 * names. NewFrame has to come before NewFragment, which copies pixels into the frame and then
 * tells the onFragment callback.
 */
#include "xsi_renderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "document/node_access.h"
#include "document/render_state.h"
#include "xsi_renderercontext.h"

namespace XSI {
using namespace host;
namespace {

// The renderer that a renderer context is about.
RendererState* StateOfContext(const CRef& context) {
    // A context node names its source by document id and object id, so the source need not be in
    // the context's own document.
    const Node* node = Resolve(context);
    if (!node || node->cls != NodeClass::Context || node->source == kNoObject) return nullptr;
    return FindRendererState(CRef(node->sourceDocument, node->source));
}

}  // namespace

Renderer::Renderer(const CRef& ref) : SIObject(ref, FindRendererState(ref) != nullptr) {}

CStatus Renderer::PutProcessTypes(const CLongArray& types) {
    RendererState* state = FindRendererState(ref_);
    if (!state) return CStatus::InvalidArgument;
    // This replaces the whole list, and an empty array clears it, while the Add methods below
    // append and keep duplicates.
    state->declared.processTypes.assign(types.GetArray(), types.GetArray() + types.GetCount());
    return CStatus::OK;
}

CStatus Renderer::AddProperty(siRenderPropertyType type, const CString& name) {
    RendererState* state = FindRendererState(ref_);
    if (!state || name.IsEmpty()) return CStatus::InvalidArgument;
    state->declared.properties.push_back({static_cast<int>(type), name.Str()});
    return CStatus::OK;
}

CStatus Renderer::AddOutputImageFormat(const CString& name, const CString& extensions) {
    RendererState* state = FindRendererState(ref_);
    if (!state || name.IsEmpty()) return CStatus::InvalidArgument;
    state->declared.imageFormats.push_back({name.Str(), extensions.Str(), {}});
    return CStatus::OK;
}

CStatus Renderer::AddOutputImageFormatSubType(siRenderChannelType channelType, const CString& name,
                                              siImageBitDepth bitDepth) {
    RendererState* state = FindRendererState(ref_);
    // A subtype goes to the format added last, so one must exist: after formats A and B, subtypes
    // land in B.
    if (!state || state->declared.imageFormats.empty()) return CStatus::InvalidArgument;
    state->declared.imageFormats.back().subTypes.push_back(
        {static_cast<int>(channelType), name.Str(), static_cast<int>(bitDepth)});
    return CStatus::OK;
}

CStatus Renderer::LockSceneData() {
    RendererState* state = FindRendererState(ref_);
    if (!state) return CStatus::InvalidArgument;
    // The callback runs before the flag is read, so it can set refuseSceneLock and make this very
    // call fail. A refused lock is not counted and needs no unlock.
    if (state->onSceneLock) state->onSceneLock();
    if (state->refuseSceneLock) return CStatus::Fail;
    ++state->sceneLocks;
    return CStatus::OK;
}

CStatus Renderer::UnlockSceneData() {
    RendererState* state = FindRendererState(ref_);
    if (!state) return CStatus::InvalidArgument;
    // Locks nest by count: two locks take two unlocks, and a third returns Unexpected instead of
    // wrapping the counter.
    if (state->sceneLocks == 0) return CStatus::Unexpected;
    --state->sceneLocks;
    return CStatus::OK;
}

RendererContext::RendererContext(const CRef& ref) : Context(StateOfContext(ref) ? ref : CRef()) {}

double RendererContext::GetTime() const {
    const RendererState* state = StateOfContext(ref_);
    return state ? state->time : 0.0;
}

Property RendererContext::GetRendererProperty(double /*time*/) const {
    const RendererState* state = StateOfContext(ref_);
    if (!state || state->property == kNoObject) return Property();
    // The renderer's property lives in the session document, not in the scene's.
    return Property(SessionDocument().Ref(state->property));
}

CStatus RendererContext::NewFrame(unsigned int width, unsigned int height) {
    RendererState* state = StateOfContext(ref_);
    if (!state) return CStatus::InvalidArgument;
    RenderedFrame& frame = state->frame;
    frame.started = true;
    frame.width = width;
    frame.height = height;
    // Widening before the multiplication avoids 32-bit wrap-around where size_t is 64 bits, as
    // with 70000 by 70000. The assign also zeroes pixels left from an earlier frame of the same
    // size.
    frame.pixels.assign(size_t(width) * height, 0u);
    frame.fragments.clear();
    return CStatus::OK;
}

CStatus RendererContext::NewFragment(const RendererImageFragment& fragment) {
    RendererState* state = StateOfContext(ref_);
    if (!state) return CStatus::InvalidArgument;
    RenderedFrame& frame = state->frame;
    if (!frame.started) return CStatus::Unexpected;
    const FragmentRecord record{fragment.GetOffsetX(), fragment.GetOffsetY(), fragment.GetWidth(),
                                fragment.GetHeight()};
    // The record keeps the rectangle as the fragment gave it, even where it lies outside the
    // frame; clipping affects only the pixels.
    frame.fragments.push_back(record);

    // Only the rows and columns inside the frame are read and kept.
    std::vector<unsigned int> row(record.width);
    // The offset is tested first because the unsigned subtraction would wrap. With a frame 640
    // wide, a 64-wide fragment at 600 keeps 40 columns and one at 640 keeps none.
    const uint64_t columnsInside =
        record.offsetX >= frame.width ? 0 : std::min<uint64_t>(record.width, frame.width - record.offsetX);
    CStatus status = CStatus::OK;
    const uint64_t rowsInside = columnsInside == 0 || record.offsetY >= frame.height
                                    ? 0
                                    : std::min<uint64_t>(record.height, frame.height - record.offsetY);
    for (unsigned int r = 0; r < rowsInside; ++r) {
        // The row buffer has the fragment's full width, and the copy below does the clipping. A
        // failing row ends the loop, but rows already copied stay and the callback still runs
        // before Fail is returned.
        if (!fragment.GetScanlineRGBA(r, siImageBitDepthInteger8, row.data())) {
            status = CStatus::Fail;
            break;
        }
        uint32_t* target = frame.pixels.data() + size_t(record.offsetY + r) * frame.width + record.offsetX;
        std::copy(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(columnsInside), target);
    }
    if (state->onFragment) state->onFragment(record, frame);
    return status;
}

}  // namespace XSI
