#pragma once
#include "../standin.h"
// The stand-in host's in-memory document: one table of nodes, addressed by handles.
// Only the host's own sources include this file.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/page_layout.h"
#include "document/scene_data.h"
#include "xsi_ref.h"
#include "xsi_time.h"
#include "xsi_value.h"

namespace XSI::host {

struct TriangulatedMesh;

using ObjectId = uint32_t;
constexpr ObjectId kNoObject = 0xFFFFFFFFu;

enum class NodeClass : uint8_t {
    Model,           // a model ("#model"), the scene root among them
    Object,          // any other 3D object
    Primitive,       // an object's active primitive and its geometry
    IceAttribute,    // one attribute of a point cloud's geometry
    Property,        // a built-in property ("Visibility", "Geometry Approximation", ...)
    CustomProperty,  // a property defined by a plug-in
    Parameter,
    Material,
    Shader,
    ImageClip,
    ClipSource,
    Project,
    Scene,
    Library,
    Pass,
    ShaderStack,
    Context,
    Layout,
    Menu,
    MenuItem,
    PluginRegistrar,
    Renderer,        // a renderer item of the render view
    FileReference,   // a file the scene was read from: its name the full path, its type the kind
};

// A parameter value that may be animated (numbers only).
struct TimedValue {
    CValue constant;
    std::vector<AnimKey> keys;

    CValue At(double frame, CValue::DataType type) const;
};

struct ParameterData {
    CValue::DataType dataType = CValue::siEmpty;
    int capabilities = 0;
    TimedValue value;
    CValue defaultValue, minimum, maximum, suggestedMinimum, suggestedMaximum;
    std::string displayName, description;
    ObjectId connected = kNoObject;  // a shader port: the node connected to it
};

struct ContextAttribute {
    std::string name;
    CValue value;
};

struct Node {
    NodeClass cls = NodeClass::Object;
    std::string name;
    std::string type;
    ObjectId parent = kNoObject;
    bool alive = true;

    std::vector<ObjectId> children;    // child objects, in the host's order
    std::vector<ObjectId> properties;  // properties of a scene item or of the project
    std::vector<ObjectId> parameters;  // parameters; a colour parameter's components
    std::vector<ObjectId> shaders;     // object or material shaders; a shader's connected nodes
    std::vector<ObjectId> nested;      // other nested objects (pass stacks, clips of a shader)

    ParameterData param;

    // 3D objects
    LocalTransform local;
    ObjectId material = kNoObject;
    ObjectId primitive = kNoObject;
    int modelKind = 0;
    ObjectId master = kNoObject;

    // primitives
    std::shared_ptr<const MeshData> mesh;
    // The host's triangulation of `mesh` with its node normals, made on first use and kept with
    // the mesh as the host keeps it (for the discontinuity angle it was made with).
    mutable std::shared_ptr<const TriangulatedMesh> triangulation;
    mutable double triangulationAngle = 0.0;
    std::shared_ptr<const HairData> hair;
    std::shared_ptr<const PointCloudData> pointCloud;
    std::vector<ObjectId> iceAttributes;  // one node per attribute of pointCloud, in its order

    // ICE attributes: the index in the primitive's pointCloud
    int attributeIndex = -1;

    // shaders
    std::string progId;
    bool isTexture = false;
    ObjectId imageClip = kNoObject;

    // contexts
    ObjectId source = kNoObject;
    uint32_t sourceDocument = 0;
    int eventId = 0;
    std::vector<ContextAttribute> attributes;

    // page layouts
    std::vector<LayoutItem> layout;
};

// One scene (or the session's own transient objects).
struct Document {
    uint32_t id = 0;
    std::vector<Node> nodes;
    ObjectId root = kNoObject;
    ObjectId project = kNoObject;
    ObjectId scene = kNoObject;
    ObjectId materialLibrary = kNoObject;
    ObjectId activePass = kNoObject;
    ObjectId playControl = kNoObject;
    std::string sourcePath;  // the scene file it was loaded from, if any
    // The files the scene was read from besides its own (the scene's external files), in the
    // order they were read: a model, the mesh files a scene file names, what a model's reader
    // opened beside it (an MTL, glTF buffers).
    std::vector<ObjectId> externalFiles;
    // Bumped at every change of an object's material, so that an index of the users of the
    // materials knows when to be made again.
    uint64_t materialChanges = 0;
    // The objects that use each material, in node order, as of `materialChanges` and the node
    // count it was made at.
    struct MaterialUsers {
        uint64_t changes = 0;
        size_t nodes = 0;
        std::unordered_map<ObjectId, std::vector<ObjectId>> byMaterial;
    };
    mutable MaterialUsers materialUsers;

    Node& At(ObjectId id) { return nodes.at(id); }
    const Node& At(ObjectId id) const { return nodes.at(id); }
    ObjectId Add(NodeClass cls, std::string name, std::string type, ObjectId parent);
    CRef Ref(ObjectId id) const { return CRef(this->id, id); }
    // The frame that a read at the current-time marker stands for.
    double CurrentFrame() const;
    double ResolveTime(double time) const { return time >= kCurrentTimeMarker ? CurrentFrame() : time; }
};

// All documents of the session, by id. Ids are never reused, so a handle on a discarded
// document stays invalid.
Document& NewDocument();
void DiscardDocument(uint32_t id);
Document* FindDocument(uint32_t id);
// The session's own document: contexts, layouts, menus, registrars.
Document& SessionDocument();

// The node behind a handle, or nullptr.
Node* Resolve(const CRef& ref);
inline Document* DocumentOf(const CRef& ref) { return FindDocument(ref.DocumentId()); }

}  // namespace XSI::host
