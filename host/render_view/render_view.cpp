/*
 * Drives one renderer item through its callbacks and keeps the session nodes and renderer state
 * they work on. The constructor resolves the entries; Initialize creates the renderer node and its
 * state, runs Init, then builds a property from what has been declared by then. Render, Abort and
 * Cleanup return Unexpected until that has succeeded. A render travels through the shared
 * RendererState: Render writes the request into it, runs Process and moves the frame out. A
 * context node lasts for one callback run, except the abort context, which is kept until the
 * destructor.
 */
#include "render_view/render_view.h"

#include "document/session.h"
#include "xsi_customproperty.h"
#include "xsi_value.h"

namespace XSI::host {
namespace {

// The order is that of RenderRequest::color: Render writes color[i] to the i-th name.
constexpr const char* kColorParameters[4] = {"Color_R", "Color_G", "Color_B", "Color_A"};

// Marks the node dead and drops its attributes but leaves it in the document, so the ids of other
// nodes are undisturbed.
void Discard(ObjectId id) {
    Node& node = SessionDocument().At(id);
    node.alive = false;
    node.attributes.clear();
}

}  // namespace

RenderView::RenderView(std::string item, SymbolResolver resolve) : item_(std::move(item)), resolve_(std::move(resolve)) {
    init_ = Entry("Init");
    term_ = Entry("Term");
    cleanup_ = Entry("Cleanup");
    abort_ = Entry("Abort");
    process_ = Entry("Process");
}

RenderView::~RenderView() {
    // Term runs first, while the renderer node and its state still exist. A renderer whose Init
    // failed skips Term but still has its nodes discarded below.
    if (initialized_ && term_) RunAndDiscard(term_, NewContext("Term"));
    if (renderer_ == kNoObject) return;
    RendererState* state = FindRendererState(SessionDocument().Ref(renderer_));
    if (state && state->property != kNoObject) Discard(state->property);
    if (abortContext_.IsValid()) Discard(abortContext_.ObjectId());
    Discard(renderer_);
    RemoveRendererState(renderer_);
}

RenderView::ItemEntry RenderView::Entry(const std::string& callback) const {
    return reinterpret_cast<ItemEntry>(resolve_(CallbackSymbol(item_, callback)));
}

bool RenderView::Initialize(std::string& error) {
    if (initialized_) return true;
    const std::pair<const char*, ItemEntry> entries[] = {
        {"Init", init_}, {"Term", term_}, {"Cleanup", cleanup_}, {"Abort", abort_}, {"Process", process_}};
    // Checked before a node is added, so an item with a missing callback leaves the session
    // document unchanged.
    for (const auto& [callback, entry] : entries) {
        if (!entry) {
            error = "the plug-in exports no " + CallbackSymbol(item_, callback);
            return false;
        }
    }
    // A retry after a failed Init finds the renderer already made and reuses it, with its state
    // and abort context.
    if (renderer_ == kNoObject) {
        renderer_ = SessionDocument().Add(NodeClass::Renderer, item_, "Renderer", kNoObject);
        AddRendererState(renderer_);
        abortContext_ = SessionDocument().Ref(NewContext("Abort"));
    }
    CStatus status = RunAndDiscard(init_, NewContext("Init"));
    if (!status.Succeeded()) {
        error = CallbackSymbol(item_, "Init") + " failed";
        return false;
    }
    initialized_ = true;
    MakeRendererProperty();
    return true;
}

// The property the item declared, with the colour that a request sets.
void RenderView::MakeRendererProperty() {
    RendererState& state = *FindRendererState(SessionDocument().Ref(renderer_));
    if (state.property != kNoObject || state.declared.properties.empty()) return;
    const std::string& declared = state.declared.properties.front().name;
    // Cuts up to the first dot: "A.B.C" gives the name "B.C", while a name without a dot is kept
    // whole.
    const size_t dot = declared.find('.');
    const std::string name = dot == std::string::npos ? declared : declared.substr(dot + 1);
    ObjectId id = SessionDocument().Add(NodeClass::CustomProperty, name, declared, renderer_);
    CustomProperty property(SessionDocument().Ref(id));
    for (const char* parameter : kColorParameters) {
        Parameter added;
        property.AddParameter(parameter, CValue::siDouble, 0, parameter, "", 0.0, added);
    }
    FindRendererState(SessionDocument().Ref(renderer_))->property = id;
}

const RendererDeclaration& RenderView::Declared() const {
    // Static, so the reference returned without a renderer state stays valid after the call.
    static const RendererDeclaration none;
    const RendererState* state = renderer_ == kNoObject ? nullptr : FindRendererState(SessionDocument().Ref(renderer_));
    return state ? state->declared : none;
}

ObjectId RenderView::NewContext(const std::string& callback) {
    Document& session = SessionDocument();
    ObjectId id = session.Add(NodeClass::Context, callback, "Context", kNoObject);
    session.At(id).source = renderer_;
    session.At(id).sourceDocument = session.id;
    return id;
}

// The entry must not be null; Initialize has checked the five entries before initialized_ can
// become true. The context is dead once this returns, whatever the status.
CStatus RenderView::RunAndDiscard(ItemEntry entry, ObjectId context) {
    CRef ref = SessionDocument().Ref(context);
    CStatus status = entry(ref);
    Discard(context);
    return status;
}

RenderResult RenderView::Render(const RenderRequest& request) {
    RenderResult result;
    if (!initialized_) {
        result.status = CStatus::Unexpected;
        return result;
    }
    RendererState& state = *FindRendererState(SessionDocument().Ref(renderer_));
    // A time at or above the marker takes the active document's current frame; a lower one is used
    // as given.
    state.time = request.time >= kCurrentTimeMarker ? FindDocument(ActiveDocumentId())->CurrentFrame() : request.time;
    if (state.property != kNoObject) {
        ProjectItem property(SessionDocument().Ref(state.property));
        for (int channel = 0; channel < 4; ++channel) {
            property.PutParameterValue(kColorParameters[channel], request.color[channel]);
        }
    }
    state.refuseSceneLock = request.refuseSceneLock;
    state.sceneLocks = 0;
    state.onSceneLock = request.onSceneLock;
    state.onFragment = request.onFragment;
    // Starts from an empty frame and a zero lock count, so nothing from an earlier render shows in
    // this result.
    state.frame = RenderedFrame();

    // Without a crop, a 640 by 480 request gives left 0, bottom 0, width 640, height 480.
    const CropWindow crop = request.crop.value_or(CropWindow{0, 0, request.width, request.height});
    ObjectId context = NewContext("Process");
    const std::pair<const char*, unsigned int> attributes[] = {
        {"ImageWidth", request.width}, {"ImageHeight", request.height}, {"CropLeft", crop.left},
        {"CropBottom", crop.bottom},   {"CropWidth", crop.width},       {"CropHeight", crop.height}};
    for (const auto& [name, value] : attributes) SessionDocument().At(context).attributes.push_back({name, CValue(value)});
    result.status = RunAndDiscard(process_, context);

    // Must be read before the count is reset on the next line.
    result.sceneLockHeld = state.sceneLocks > 0;
    state.sceneLocks = 0;
    result.frame = std::move(state.frame);
    state.frame = RenderedFrame();
    // Drops the request's callbacks, which may refer to objects of the caller that end with the
    // request.
    state.onSceneLock = nullptr;
    state.onFragment = nullptr;
    return result;
}

CStatus RenderView::Abort() const {
    if (!initialized_) return CStatus::Unexpected;
    // The context from Initialize is used, so no node is added to the session while a render runs.
    // The copy is needed because the entry takes a non-const CRef& and this method is const.
    CRef context = abortContext_;
    return abort_(context);
}

CStatus RenderView::Cleanup() {
    if (!initialized_) return CStatus::Unexpected;
    return RunAndDiscard(cleanup_, NewContext("Cleanup"));
}

}  // namespace XSI::host
