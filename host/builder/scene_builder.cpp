/*
 * Builds a scene document node by node and gives out ids for what it adds. The constructor makes
 * the fixed frame (root model, project, play control, scene, material library, default material,
 * pass), and the other methods hang objects, properties, shaders and geometry data on it. Nodes
 * refer to each other by id, so adding one usually takes two steps: Add creates it with its
 * parent, then its id goes into a list of the owner, such as children, properties or nested. The
 * builder discards the document at its end unless Activate was called.
 */
#include "builder/scene_builder.h"

#include <filesystem>
#include <system_error>

#include "document/node_access.h"
#include "plugins/plugin_host.h"
#include "document/session.h"
#include "document/shader_definitions.h"

namespace XSI::host {
namespace {

// The default is held as a double whatever the parameter's type; Typed converts it, so that 0 with
// siBool becomes a boolean false.
struct DefaultParameter {
    const char* objectType;
    const char* name;
    CValue::DataType dataType;
    double value;
};

// The parameters the host gives every object of a type, with their defaults.
constexpr DefaultParameter kObjectParameters[] = {
    {"camera", "fov", CValue::siDouble, 53.638},
    {"camera", "fovtype", CValue::siInt4, 1},
    {"camera", "aspect", CValue::siDouble, 4.0 / 3.0},
    {"camera", "proj", CValue::siInt4, 1},
    {"camera", "orthoheight", CValue::siDouble, 1.0},
    {"light", "Type", CValue::siInt4, 0},
    {"light", "LightCone", CValue::siDouble, 40.0},
    {"light", "LightArea", CValue::siBool, 0},
    {"light", "LightAreaGeom", CValue::siInt4, 1},
    {"light", "LightAreaXformSX", CValue::siDouble, 1.0},
    {"hair", "TotalHairs", CValue::siInt4, 10000},
    {"hair", "RenderPercentage", CValue::siInt4, 100},
    {"hair", "Segments", CValue::siInt4, 5},
    {"hair", "InstanceEnabled", CValue::siBool, 0},
};

CValue Typed(double value, CValue::DataType type) { return CValue(value).ChangeType(type); }

// A path made absolute and without "." or ".." parts, as the host keeps the files it read.
std::string FullPath(const std::string& path) {
    // With an error code, absolute() reports failure without throwing for it; the path is then
    // normalized but may stay relative. The normalization works on the text alone:
    // "/a/./b/../c.png" becomes "/a/c.png" without a look at the disk.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

// AddObject gives these types a primitive node, which SetMesh, SetHair and SetPointCloud write to.
bool IsGeometryType(const std::string& type) {
    return type == "polymsh" || type == "surfmsh" || type == "hair" || type == "pointcloud";
}

// The order of the steps matters: the play control needs the project, AddMaterial links into
// materialLibrary, and the pass and its environment stack need the scene and the pass before them.
SceneBuilder::SceneBuilder() : document_(&NewDocument()) {
    Document& d = *document_;
    d.root = d.Add(NodeClass::Model, "Scene_Root", "#model", kNoObject);

    d.project = d.Add(NodeClass::Project, "Project", "Project", kNoObject);
    d.playControl = d.Add(NodeClass::Property, "Play Control", "PlayControl", d.project);
    d.At(d.project).properties.push_back(d.playControl);
    SetParameter(d.playControl, "In", CValue(1.0));
    SetParameter(d.playControl, "Out", CValue(100.0));
    SetParameter(d.playControl, "Current", CValue(1.0));

    d.scene = d.Add(NodeClass::Scene, "Scene", "Scene", d.project);
    d.materialLibrary = d.Add(NodeClass::Library, "DefaultLib", "library", d.scene);
    defaultMaterial_ = AddMaterial("Scene_Material");
    AddShader(defaultMaterial_, "Phong", "Softimage.material-phong.1.0");

    d.activePass = d.Add(NodeClass::Pass, "Default_Pass", "Pass", d.scene);
    environmentStack_ = d.Add(NodeClass::ShaderStack, "Environment Shader Stack", "ShaderStack", d.activePass);
    // Listed under the pass's nested nodes; AddEnvironmentShader later appends to this same stack.
    d.At(d.activePass).nested.push_back(environmentStack_);
}

SceneBuilder::~SceneBuilder() {
    if (!activated_) DiscardDocument(document_->id);
}

// The parent must be a node of this document, since its children list is extended at once.
ObjectId SceneBuilder::AddObject(ObjectId parent, const std::string& name, const std::string& type) {
    Document& d = *document_;
    NodeClass cls = type == "#model" ? NodeClass::Model : NodeClass::Object;
    ObjectId id = d.Add(cls, name, type, parent);
    d.At(parent).children.push_back(id);
    SetVisibility(id, true, true);
    for (const DefaultParameter& parameter : kObjectParameters) {
        // A "camera", for instance, gets fov 53.638 as a double and fovtype 1 as an integer. A
        // type that the table does not name gets no parameters here.
        if (type == parameter.objectType) SetParameter(id, parameter.name, Typed(parameter.value, parameter.dataType), parameter.dataType);
    }
    if (IsGeometryType(type)) {
        // The primitive carries the object's name and type and has the object as its parent, but
        // it is reached through the `primitive` field and not through children.
        ObjectId primitive = d.Add(NodeClass::Primitive, name, type, id);
        d.At(id).primitive = primitive;
        AssignMaterial(id, defaultMaterial_);
    }
    return id;
}

void SceneBuilder::SetTransform(ObjectId object, const LocalTransform& local) { document_->At(object).local = local; }

// Starts from a default LocalTransform and replaces the object's whole one, so nothing of an
// earlier SetTransform remains.
void SceneBuilder::SetSRT(ObjectId object, const Vec3& scaling, const Vec3& rotationDegrees, const Vec3& translation) {
    LocalTransform local;
    for (int i = 0; i < 3; ++i) {
        local.scaling[i] = scaling[i];
        local.rotation[i] = rotationDegrees[i];
        local.translation[i] = translation[i];
    }
    SetTransform(object, local);
}

void SceneBuilder::SetVisibility(ObjectId object, bool viewvis, bool rendvis) {
    Document& d = *document_;
    ObjectId visibility = kNoObject;
    for (ObjectId id : d.At(object).properties) {
        if (d.At(id).name == "Visibility") visibility = id;
    }
    // Made only when missing, so repeated calls change the flags of one property. After
    // RemoveVisibility a new one is made.
    if (visibility == kNoObject) visibility = AddProperty(object, "Visibility");
    SetParameter(visibility, "viewvis", CValue(viewvis), CValue::siBool);
    SetParameter(visibility, "rendvis", CValue(rendvis), CValue::siBool);
}

// Takes the property off the object's list; the node itself stays in the document.
void SceneBuilder::RemoveVisibility(ObjectId object) {
    Document& d = *document_;
    auto& properties = d.At(object).properties;
    std::erase_if(properties, [&](ObjectId id) { return d.At(id).name == "Visibility"; });
}

void SceneBuilder::SetModel(ObjectId model, int kind, ObjectId master) {
    Node& node = document_->At(model);
    node.modelKind = kind;
    node.master = master;
}

// An existing parameter keeps its type and a new one takes the value's: setting the integer 2 on a
// siDouble parameter stores 2.0.
ObjectId SceneBuilder::SetParameter(ObjectId owner, const std::string& name, const CValue& value) {
    ObjectId existing = FindParameter(*document_, document_->At(owner), name);
    CValue::DataType type = existing != kNoObject ? document_->At(existing).param.dataType : value.GetType();
    return SetParameter(owner, name, value, type);
}

// Creates the parameter or overwrites it, type included. The value becomes the default as well,
// and any animation keys are dropped; SetParameterValue is the way to change a value and leave the
// default alone.
ObjectId SceneBuilder::SetParameter(ObjectId owner, const std::string& name, const CValue& value,
                                    CValue::DataType type) {
    Document& d = *document_;
    ObjectId id = FindParameter(d, d.At(owner), name);
    if (id == kNoObject) {
        id = d.Add(NodeClass::Parameter, name, "Parameter", owner);
        d.At(owner).parameters.push_back(id);
    }
    ParameterData& param = d.At(id).param;
    param.dataType = type;
    param.capabilities = 4;
    param.value.constant = value.ChangeType(type);
    param.value.keys.clear();
    param.defaultValue = param.value.constant;
    return id;
}

// The constant follows the first key, while the default of an existing parameter stays. With no
// keys, an existing parameter loses its animation but keeps its constant, and a new one is a
// constant 0.0.
ObjectId SceneBuilder::SetAnimatedParameter(ObjectId owner, const std::string& name, std::vector<AnimKey> keys) {
    Document& d = *document_;
    ObjectId id = FindParameter(d, d.At(owner), name);
    // A new parameter is a double, whatever the keys hold; an existing one keeps its type.
    if (id == kNoObject) id = SetParameter(owner, name, CValue(keys.empty() ? 0.0 : keys.front().value), CValue::siDouble);
    ParameterData& param = d.At(id).param;
    if (!keys.empty()) param.value.constant = CValue(keys.front().value).ChangeType(param.dataType);
    param.value.keys = std::move(keys);
    return id;
}

// A colour holds no value of its own: its type is siEmpty, and its four components are float
// parameters that it owns. Calling this again updates the same four.
ObjectId SceneBuilder::SetColorParameter(ObjectId owner, const std::string& name, float red, float green, float blue,
                                         float alpha) {
    Document& d = *document_;
    ObjectId id = FindParameter(d, d.At(owner), name);
    if (id == kNoObject) {
        id = d.Add(NodeClass::Parameter, name, "Parameter", owner);
        d.At(owner).parameters.push_back(id);
    }
    d.At(id).type = "ColorParameter";
    d.At(id).param.dataType = CValue::siEmpty;
    const char* components[] = {"red", "green", "blue", "alpha"};
    const float values[] = {red, green, blue, alpha};
    for (int i = 0; i < 4; ++i) SetParameter(id, components[i], CValue(values[i]), CValue::siFloat);
    return id;
}

// Changes only a parameter that exists, keeping its type and default. Returns kNoObject, with
// nothing changed, when the parameter is missing or the value does not convert to its type.
ObjectId SceneBuilder::SetParameterValue(ObjectId owner, const std::string& name, const CValue& value) {
    Document& d = *document_;
    ObjectId id = FindParameter(d, d.At(owner), name);
    if (id == kNoObject) return kNoObject;
    ParameterData& param = d.At(id).param;
    // An siEmpty parameter has no type to convert to, so it takes the value as it comes.
    CValue converted = param.dataType == CValue::siEmpty ? value : value.ChangeType(param.dataType);
    // Empty out of a value that was not empty means that the conversion failed. An empty value
    // given on purpose passes.
    if (converted.IsEmpty() && !value.IsEmpty()) return kNoObject;
    param.value.constant = converted;
    param.value.keys.clear();
    return id;
}

// Returns the first live property of that name and passes over nodes marked as not alive.
ObjectId SceneBuilder::FindProperty(ObjectId owner, const std::string& name) const {
    const Document& d = *document_;
    for (ObjectId id : d.At(owner).properties) {
        if (d.At(id).alive && d.At(id).name == name) return id;
    }
    return kNoObject;
}

// Without a type the name serves as the type, so AddProperty(object, "Visibility") makes a
// property of type "Visibility".
ObjectId SceneBuilder::AddProperty(ObjectId owner, const std::string& name, const std::string& type) {
    Document& d = *document_;
    ObjectId id = d.Add(NodeClass::Property, name, type.empty() ? name : type, owner);
    d.At(owner).properties.push_back(id);
    return id;
}

// Adds nothing and returns kNoObject unless the type is registered, so the plugin that registers
// it has to be loaded first.
ObjectId SceneBuilder::DefineCustomProperty(ObjectId owner, const std::string& name, const std::string& type) {
    if (!IsPropertyTypeRegistered(type)) return kNoObject;
    Document& d = *document_;
    ObjectId id = d.Add(NodeClass::CustomProperty, name, type, owner);
    d.At(owner).properties.push_back(id);
    CallbackContext context;
    // The property is already on its owner's list when "Define" runs, so the callback works on a
    // node that is in place.
    context.source = d.Ref(id);
    CStatus status;
    RunItemCallback(type, "Define", context, status);
    return id;
}

// The object must have a primitive, that is, be of a geometry type. The mesh is replaced as a
// whole by a new immutable one, so whoever shares the earlier pointer keeps the earlier data.
void SceneBuilder::SetMesh(ObjectId object, MeshData mesh) {
    Node& primitive = document_->At(document_->At(object).primitive);
    primitive.mesh = std::make_shared<const MeshData>(std::move(mesh));
}

void SceneBuilder::SetHair(ObjectId object, HairData hair) {
    Node& primitive = document_->At(document_->At(object).primitive);
    primitive.hair = std::make_shared<const HairData>(std::move(hair));
}

void SceneBuilder::SetPointCloud(ObjectId object, PointCloudData cloud) {
    Document& d = *document_;
    const ObjectId primitive = d.At(object).primitive;
    // The nodes of the earlier cloud are marked dead, because their attributeIndex would otherwise
    // point into the new cloud's list.
    for (ObjectId old : d.At(primitive).iceAttributes) d.At(old).alive = false;
    std::vector<ObjectId> attributes;
    for (size_t i = 0; i < cloud.attributes.size(); ++i) {
        const ObjectId attribute = d.Add(NodeClass::IceAttribute, cloud.attributes[i].name, "ICEAttribute", primitive);
        // Node i stands for cloud.attributes[i], so the order of the attributes must stay as it
        // is.
        d.At(attribute).attributeIndex = static_cast<int>(i);
        attributes.push_back(attribute);
    }
    // Looked up after the loop, so that no reference to the node is held across the Add calls.
    Node& node = d.At(primitive);
    node.iceAttributes = std::move(attributes);
    // The cloud is moved last, because the loop above still reads the attribute names from it.
    node.pointCloud = std::make_shared<const PointCloudData>(std::move(cloud));
}

ObjectId SceneBuilder::AddMaterial(const std::string& name) {
    Document& d = *document_;
    ObjectId id = d.Add(NodeClass::Material, name, "material", d.materialLibrary);
    d.At(d.materialLibrary).children.push_back(id);
    // Whether the renderer is to draw the surface from both sides, as the host's viewport does.
    SetParameter(id, "two_sided", CValue(false));
    return id;
}

// Keeps the material's id, so objects that use it stay assigned. Its shaders are marked dead and
// unlinked, and it moves to the end of the library's list, where a newly added material would
// stand. Its own parameters stay.
ObjectId SceneBuilder::RedefineDefaultMaterial() {
    Document& d = *document_;
    for (ObjectId shader : d.At(defaultMaterial_).shaders) d.At(shader).alive = false;
    d.At(defaultMaterial_).shaders.clear();
    auto& library = d.At(d.materialLibrary).children;
    std::erase(library, defaultMaterial_);
    library.push_back(defaultMaterial_);
    return defaultMaterial_;
}

void SceneBuilder::AssignMaterial(ObjectId object, ObjectId material) {
    document_->At(object).material = material;
    // Counts every assignment, even one that gives the object the material it already has.
    ++document_->materialChanges;
}

// The owner lists the new node among its shaders. A ProgID without a definition gives a shader
// with no parameters; SetParameter and ConnectPort add them as they are needed.
ObjectId SceneBuilder::AddShader(ObjectId owner, const std::string& name, const std::string& progId, bool isTexture) {
    Document& d = *document_;
    ObjectId id = d.Add(NodeClass::Shader, name, "Shader", owner);
    Node& shader = d.At(id);
    shader.progId = progId;
    shader.isTexture = isTexture;
    d.At(owner).shaders.push_back(id);
    // A shader of a defined ProgID has every parameter of its definition, at its default.
    if (const ShaderDefinition* definition = FindShaderDefinition(progId)) {
        for (const ShaderParameterDefinition& parameter : definition->parameters) {
            const std::array<float, 4>& c = parameter.color;
            // A colour becomes four component parameters; the other kinds become one parameter
            // with the definition's type and default.
            if (parameter.kind == ShaderParameterDefinition::Kind::Color) {
                SetColorParameter(id, parameter.name, c[0], c[1], c[2], c[3]);
            } else {
                SetParameter(id, parameter.name, parameter.DefaultValue(), parameter.DataType());
            }
        }
    }
    return id;
}

void SceneBuilder::SetTextureNode(ObjectId shader, bool isTexture) { document_->At(shader).isTexture = isTexture; }

void SceneBuilder::ConnectPort(ObjectId shader, const std::string& parameter, ObjectId node) {
    Document& d = *document_;
    ObjectId id = FindParameter(d, d.At(shader), parameter);
    // A port that the shader lacks is made with an empty value just to carry the connection. One
    // that exists keeps its value beside it, and a new connection replaces the old.
    if (id == kNoObject) id = SetParameter(shader, parameter, CValue());
    d.At(id).param.connected = node;
}

// The clip starts without a parent, and each caller sets the parent and links the clip from its
// own side. The path is kept on the nested source node and not on the clip.
ObjectId SceneBuilder::NewClip(const std::string& path) {
    Document& d = *document_;
    ObjectId clip = d.Add(NodeClass::ImageClip, "Clip", "ImageClip", kNoObject);
    ObjectId source = d.Add(NodeClass::ClipSource, "Source", "ImageSource", clip);
    d.At(clip).nested.push_back(source);
    SetParameter(source, "path", CValue(CString(path)), CValue::siString);
    return clip;
}

// A texture node has one imageClip, so a second call replaces the link, whereas AddImageClip
// appends to the shader's nested nodes.
void SceneBuilder::SetImageClip(ObjectId textureNode, const std::string& path) {
    ObjectId clip = NewClip(path);
    document_->At(clip).parent = textureNode;
    document_->At(textureNode).imageClip = clip;
}

void SceneBuilder::AddImageClip(ObjectId shader, const std::string& path) {
    ObjectId clip = NewClip(path);
    document_->At(clip).parent = shader;
    document_->At(shader).nested.push_back(clip);
}

// The shader goes into the stack's nested list, not into shaders as with AddShader, and gets no
// parameters from a definition.
ObjectId SceneBuilder::AddEnvironmentShader(const std::string& name, const std::string& progId) {
    Document& d = *document_;
    ObjectId id = d.Add(NodeClass::Shader, name, "Shader", environmentStack_);
    d.At(id).progId = progId;
    d.At(environmentStack_).nested.push_back(id);
    return id;
}

// The constructor has made all three parameters as doubles, so this overwrites them and their
// defaults.
void SceneBuilder::SetPlayControl(double in, double out, double current) {
    SetParameter(document_->playControl, "In", CValue(in));
    SetParameter(document_->playControl, "Out", CValue(out));
    SetParameter(document_->playControl, "Current", CValue(current));
}

void SceneBuilder::SetSourcePath(const std::string& path) {
    document_->sourcePath = path;
    // The document keeps the path as given, while the "Filename" parameter gets the full one. An
    // empty path stays empty.
    SetParameter(document_->scene, "Filename", CValue(CString(path.empty() ? path : FullPath(path))), CValue::siString);
}

void SceneBuilder::AddExternalFile(const std::string& path, const std::string& kind) {
    Document& d = *document_;
    const std::string full = FullPath(path);
    // Full paths are compared, so "tex/a.png" and "tex/../tex/a.png" count as one file. The first
    // entry stays, with its kind.
    for (ObjectId id : d.externalFiles) {
        if (d.At(id).name == full) return;
    }
    d.externalFiles.push_back(d.Add(NodeClass::FileReference, full, kind, d.scene));
}

CRef SceneBuilder::Activate() {
    // From here on the destructor leaves the document alone, so the returned reference to the root
    // outlives the builder.
    activated_ = true;
    SetActiveDocument(document_->id);
    return document_->Ref(document_->root);
}

}  // namespace XSI::host
