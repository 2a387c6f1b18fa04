/*
 * Builds scene objects from JSON depth first: an object is created under its parent, each optional
 * member is then applied to the new id, and the children are read last by the same route. What is
 * read goes straight into the scene through the builder in the shared load context, which also
 * supplies the material table that must be filled beforehand. Instances are the exception: their
 * master is only noted by name in the context. Failures leave through the JSON cursor's Fail and
 * Expected, and the code after those calls relies on them not returning.
 */
#include "scene_files/object_reader.h"

#include <algorithm>
#include <iterator>

#include "plugins/plugin_host.h"
#include "scene_files/geometry_reader.h"
#include "scene_files/parameter_reader.h"
#include "scene_files/shader_reader.h"

namespace XSI::host::scene_file {
namespace {

// The plug-in property types that host scene files hold (the saved settings property). Only its
// plug-in can define such a property, so a file holding one needs the plug-in loaded.
constexpr const char* kPluginPropertyTypes[] = {"Ostrake"};

// Compares the whole name, case included. The answer matters only once the type has turned out not
// to be registered.
bool IsPluginPropertyType(const std::string& type) {
    return std::find(std::begin(kPluginPropertyTypes), std::end(kPluginPropertyTypes), type) != std::end(kPluginPropertyTypes);
}

// The braces evaluate the items left to right, so with several bad components the first one is
// reported.
std::array<TimedNumber, 3> ReadTriple(const JsonAt& at) {
    if (!at.Raw().IsArray() || at.Value().Size() != 3) at.Expected("an array of 3 numbers");
    return {ReadTimedNumber(at.Item(0)), ReadTimedNumber(at.Item(1)), ReadTimedNumber(at.Item(2))};
}

// A transform comes in one of two forms, a matrix or separate parts. Parts that are left out keep
// the defaults of LocalTransform, so an empty object sets the default transform.
void ReadTransform(SceneBuilder& builder, ObjectId object, const JsonAt& at) {
    at.RequireObject({"scaling", "rotation", "translation", "matrix"});
    LocalTransform local;
    if (std::optional<JsonAt> matrix = at.Member("matrix")) {
        // With "matrix" present, a size above 1 means at least one of the separate parts is there
        // too.
        if (at.Value().Size() > 1) {
            matrix->Fail("expected either \"matrix\" or \"scaling\", \"rotation\" and \"translation\", not both");
        }
        if (!matrix->Raw().IsArray() || matrix->Value().Size() != 16) {
            matrix->Expected("an array of 16 numbers (the matrix row by row)");
        }
        local.isMatrix = true;
        for (size_t i = 0; i < 16; ++i) local.matrix[i] = ReadTimedNumber(matrix->Item(i));
    } else {
        if (std::optional<JsonAt> scaling = at.Member("scaling")) local.scaling = ReadTriple(*scaling);
        if (std::optional<JsonAt> rotation = at.Member("rotation")) local.rotation = ReadTriple(*rotation);
        if (std::optional<JsonAt> translation = at.Member("translation")) local.translation = ReadTriple(*translation);
    }
    builder.SetTransform(object, local);
}

// Null and absence differ: null removes the visibility property, while without the member
// ReadObject never gets here and the property stays as it was.
void ReadVisibility(SceneBuilder& builder, ObjectId object, const JsonAt& at) {
    if (at.Raw().IsNull()) {
        builder.RemoveVisibility(object);
        return;
    }
    at.RequireObject({"viewvis", "rendvis"});
    ObjectId visibility = builder.FindProperty(object, "Visibility");
    // Going through ReadParameter makes a switch that already exists keep its type, so the JSON
    // value has to fit it.
    for (const char* name : {"viewvis", "rendvis"}) {
        if (std::optional<JsonAt> value = at.Member(name)) ReadParameter(builder, visibility, name, *value);
    }
}

// Kind 2 and a master name require each other; kinds 0 and 1 take no name. A missing kind counts
// as 0, so {"master": "Car"} alone is refused.
void ReadModel(LoadContext& context, ObjectId model, const std::string& type, const JsonAt& at) {
    if (type != "#model") at.Fail("only a \"#model\" object has \"model\", this one is of type \"" + type + "\"");
    at.RequireObject({"kind", "master"});
    int kind = 0;
    if (std::optional<JsonAt> value = at.Member("kind")) kind = static_cast<int>(value->Integer(0, 2));
    std::optional<JsonAt> master = at.Member("master");
    std::string masterName = master ? master->String() : std::string();
    // The failure points at "master" when it is there but empty, and at the whole model object
    // when it is missing.
    if (kind == 2 && masterName.empty()) {
        (master ? *master : at).Fail("an instance (kind 2) needs the name of its master model in \"master\"");
    }
    if (kind != 2 && !masterName.empty()) master->Fail("only an instance (kind 2) has a master");
    context.builder.SetModel(model, kind);
    // The master is not looked up here, so it need not have been read yet. The JSON path is kept
    // beside the name so that the entry can still be traced to its place in the file.
    if (kind == 2) context.masters.push_back({model, masterName, master->Path()});
}

// The object's type, not the JSON, picks the reader. Only the mesh reader is given the base
// folder.
void ReadGeometry(LoadContext& context, ObjectId object, const std::string& type, const JsonAt& at) {
    if (type == "polymsh" || type == "surfmsh") ReadMeshGeometry(context.builder, object, at, context.baseFolder);
    else if (type == "hair") ReadHairGeometry(context.builder, object, at);
    else if (type == "pointcloud") ReadPointCloudGeometry(context.builder, object, at);
    else at.Fail("an object of type \"" + type + "\" has no geometry");
}

// Without "type" the name doubles as the type: {"name": "Ostrake"} asks for type "Ostrake".
void ReadProperty(LoadContext& context, ObjectId owner, const JsonAt& at) {
    SceneBuilder& builder = context.builder;
    at.RequireObject({"name", "type", "params"});
    JsonAt nameAt = at.Required("name", "a string");
    std::string name = nameAt.String();
    std::optional<JsonAt> typeAt = at.Member("type");
    std::string type = typeAt ? typeAt->String() : name;
    // This has to run before the property is added, or the new one would be found as its own
    // duplicate.
    if (builder.FindProperty(owner, name) != kNoObject) {
        nameAt.Fail("the object already has a property named \"" + name + "\"" +
                    (name == "Visibility" ? " (its switches go in \"visibility\")" : ""));
    }
    std::optional<JsonAt> params = at.Member("params");
    // A registered type is tested first. The parameters must be defined before the saved values
    // are read, because ReadSavedValues refuses a name that it cannot find.
    if (IsPropertyTypeRegistered(type)) {
        ObjectId property = builder.DefineCustomProperty(owner, name, type);
        if (params) ReadSavedValues(builder, property, type, *params);
        return;
    }
    // Without this stop the property would be added below as a plain one, with parameter types
    // guessed from the JSON instead of those of the plug-in.
    if (IsPluginPropertyType(type)) at.Fail("the plug-in for property type \"" + type + "\" is not loaded");
    ObjectId property = builder.AddProperty(owner, name, type);
    if (params) ReadParameters(builder, property, *params);
}

}  // namespace

// Adds the object before reading its optional members, since each of those readers needs its id.
// The order of the steps is fixed here and does not follow the order of members in the file.
void ReadObject(LoadContext& context, ObjectId parent, const JsonAt& at) {
    SceneBuilder& builder = context.builder;
    at.RequireObject({"name", "type", "transform", "visibility", "params", "properties", "material", "shaders",
                      "geometry", "model", "children"});
    std::string name = at.Required("name", "a string").String();
    std::string type = at.Required("type", "a string").String();
    ObjectId object = builder.AddObject(parent, name, type);

    if (std::optional<JsonAt> transform = at.Member("transform")) ReadTransform(builder, object, *transform);
    if (std::optional<JsonAt> visibility = at.Member("visibility")) ReadVisibility(builder, object, *visibility);
    if (std::optional<JsonAt> params = at.Member("params")) ReadParameters(builder, object, *params);
    if (std::optional<JsonAt> properties = at.Member("properties")) ReadProperties(context, object, *properties);
    if (std::optional<JsonAt> material = at.Member("material")) {
        std::string materialName = material->String();
        auto found = context.materials.find(materialName);
        // Only materials already in the context can be assigned; an unknown name is an error and
        // not a reason to create one.
        if (found == context.materials.end()) {
            material->Fail("expected the name of a library material, got \"" + materialName + "\"");
        }
        builder.AssignMaterial(object, found->second);
    }
    if (std::optional<JsonAt> shaders = at.Member("shaders")) ReadShaders(context, object, *shaders);
    if (std::optional<JsonAt> geometry = at.Member("geometry")) ReadGeometry(context, object, type, *geometry);
    if (std::optional<JsonAt> model = at.Member("model")) ReadModel(context, object, type, *model);
    if (std::optional<JsonAt> children = at.Member("children")) ReadChildren(context, object, *children);
}

// Siblings are created in file order, and each one's whole subtree is finished before the next
// begins. ReadObject calls back into this, so the call depth follows the nesting in the file.
void ReadChildren(LoadContext& context, ObjectId parent, const JsonAt& children) {
    size_t count = children.RequireArray("objects");
    for (size_t i = 0; i < count; ++i) ReadObject(context, parent, children.Item(i));
}

void ReadProperties(LoadContext& context, ObjectId owner, const JsonAt& properties) {
    size_t count = properties.RequireArray("properties");
    for (size_t i = 0; i < count; ++i) ReadProperty(context, owner, properties.Item(i));
}

}  // namespace XSI::host::scene_file
