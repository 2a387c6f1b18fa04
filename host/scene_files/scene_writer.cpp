/*
 * Writes the active scene as the JSON text that the scene loader reads. SceneFileText finds the
 * active document and runs a SceneWriter over it; WriteSceneFile hands the text to the disk only
 * once it is complete. The writer walks the document's nodes depth first and sends each value
 * straight to one JsonText, so the order of calls is the order in the file. Several defaults are
 * left out to keep the text short. A scene that the format cannot hold ends the walk by an
 * exception, which SceneFileText turns into an error message.
 */
#include "scene_files/scene_writer.h"

#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>

#include "builder/scene_builder.h"
#include "document/node_access.h"
#include "document/session.h"
#include "document/shader_definitions.h"
#include "scene_files/file_writing.h"
#include "scene_files/json_text.h"
#include "scene_files/scene_json.h"

namespace XSI::host {
namespace {

using scene_file::JsonText;

// A scene the format cannot hold.
struct Unwritable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One instance writes one document, once: json_ gathers the text and Finish hands it over. Inside
// an object a value needs its Key first, and a Begin needs its End on each path out, which is why
// the early returns for empty lists come before the key is written. The document is held by
// reference and must outlive the writer.
class SceneWriter {
public:
    explicit SceneWriter(const Document& document) : d_(document) {}

    std::string Write() {
        json_.BeginObject();
        json_.Key("hostScene");
        json_.Integer(1);
        // The order of these parts matters only for the text. The loader looks the members up by
        // key and reads the materials before the root, although they stand after it here.
        PlayControl();
        Root();
        Materials();
        Pass();
        json_.EndObject();
        return json_.Finish();
    }

private:
    const Node& At(ObjectId id) const { return d_.At(id); }

    // A node may stay in its owner's list with alive off, so lists are filtered here before they
    // are written or counted. The order of the rest is kept, as siblings are written in it.
    std::vector<ObjectId> Alive(const std::vector<ObjectId>& ids) const {
        std::vector<ObjectId> alive;
        for (ObjectId id : ids) {
            if (At(id).alive) alive.push_back(id);
        }
        return alive;
    }

    // Callers compare the result with kNoObject where the parameter may be absent; PlayControl and
    // the colour components use it directly and rely on the parameter being there.
    ObjectId Parameter(const Node& owner, const std::string& name) const { return FindParameter(d_, owner, name); }

    // A member whose value is text.
    void TextMember(const char* key, const std::string& value) {
        json_.Key(key);
        json_.String(value);
    }

    void PlayControl() {
        json_.Key("playControl");
        json_.BeginObject(true);
        const Node& play = At(d_.playControl);
        // The file's keys are lower case, the parameters' names are not. Only the constant of each
        // is written, as the loader takes a plain number here.
        for (const auto& [key, name] : {std::pair{"in", "In"}, std::pair{"out", "Out"}, std::pair{"current", "Current"}}) {
            json_.Key(key);
            Number(static_cast<double>(At(Parameter(play, name)).param.value.constant));
        }
        json_.EndObject();
    }

    // A number as the shortest text: integral values without a fraction (frames, play range).
    void Number(double value) {
        // Below 1e15 an integral double is exact and fits int64_t, so the cast loses nothing: 24.0
        // goes out as 24, while 24.5 goes to Real. NaN fails the first test and infinity the
        // second, so neither reaches the cast.
        if (value == std::trunc(value) && std::abs(value) < 1e15) json_.Integer(static_cast<int64_t>(value));
        else json_.Real(value);
    }

    void Root() {
        json_.Key("root");
        json_.BeginObject();
        // Properties and children are the two keys that the loader accepts in "root"; another key
        // here would make it refuse the file.
        const Node& root = At(d_.root);
        Properties(root);
        Children(root);
        json_.EndObject();
    }

    // ---- values

    // A value of the parameter's own type. Integers and booleans are written as such, reals with
    // a fraction, so that a new parameter reads back with its type.
    void Value(const CValue& value, CValue::DataType type) {
        switch (type) {
            case CValue::siBool: json_.Bool(static_cast<bool>(value)); break;
            case CValue::siInt2:
            case CValue::siInt4:
            case CValue::siUInt4:
            case CValue::siInt8: json_.Integer(static_cast<int64_t>(static_cast<double>(value))); break;
            case CValue::siString: json_.String(value.GetAsText().Str()); break;
            // The float is passed on as a float. Widened to double, 0.1f would be
            // 0.10000000149011612, and that tail could end up in the text.
            case CValue::siFloat: json_.Single(static_cast<float>(value)); break;
            default: json_.Real(static_cast<double>(value)); break;
        }
    }

    // {"keys": [[frame, value], ...]}: values of the parameter's type, or plain numbers without one.
    void Keys(const std::vector<AnimKey>& keys, std::optional<CValue::DataType> type) {
        json_.BeginObject();
        json_.Key("keys");
        json_.BeginArray();
        for (const AnimKey& key : keys) {
            json_.BeginArray(true);
            Number(key.frame);
            // A key's value is converted to the parameter's type first, so a key of 1 on a boolean
            // parameter is written as true and not as 1.
            if (type) Value(CValue(key.value).ChangeType(*type), *type);
            else Number(key.value);
            json_.EndArray();
        }
        json_.EndArray();
        json_.EndObject();
    }

    // Transformation components are numbers whatever their text: integral ones without a fraction.
    void Timed(const TimedNumber& number) {
        // Keys win over the constant: once a component is animated its constant is not written.
        if (number.IsAnimated()) Keys(number.keys, std::nullopt);
        else Number(number.constant);
    }

    void ParameterValue(const Node& parameter) {
        // A colour's values lie in four component parameters, so the call recurses into each. One
        // component can be animated while the others are constant, as in {"color": [1.0, {"keys":
        // [[1, 0.5]]}, 0.0, 1.0]}. All four components must exist, as their ids are used
        // unchecked.
        if (parameter.type == "ColorParameter") {
            json_.BeginObject(true);
            json_.Key("color");
            json_.BeginArray(true);
            for (const char* component : {"red", "green", "blue", "alpha"}) ParameterValue(At(Parameter(parameter, component)));
            json_.EndArray();
            json_.EndObject();
            return;
        }
        const ParameterData& data = parameter.param;
        if (!data.value.keys.empty()) Keys(data.value.keys, data.dataType);
        else Value(data.value.constant, data.dataType);
    }

    // A parameter without a value (a port made only to connect a node) has nothing to write.
    bool HasValue(const Node& parameter) const {
        // A colour counts whatever its own dataType is, because its components hold the values.
        return parameter.type == "ColorParameter" || parameter.param.dataType != CValue::siEmpty;
    }

    // Parameters are gathered first and written afterwards, so an owner with nothing to save gets
    // no "params" key at all. The caller's keep decides what is worth saving; it is asked last,
    // and so sees only living parameters that have a value.
    template <typename Keep>
    void Params(const Node& owner, Keep keep) {
        std::vector<ObjectId> written;
        for (ObjectId id : owner.parameters) {
            if (At(id).alive && HasValue(At(id)) && keep(At(id))) written.push_back(id);
        }
        if (written.empty()) return;
        json_.Key("params");
        json_.BeginObject();
        for (ObjectId id : written) {
            json_.Key(At(id).name);
            ParameterValue(At(id));
        }
        json_.EndObject();
    }

    // ---- objects

    void Children(const Node& node) {
        // Object and Children call each other, so the depth of the scene is also the depth of
        // calls here. A scene nested too deep ends in NestingTooDeep, which SceneFileText catches.
        const std::vector<ObjectId> children = Alive(node.children);
        if (children.empty()) return;
        json_.Key("children");
        json_.BeginArray();
        for (ObjectId child : children) Object(child);
        json_.EndArray();
    }

    // Name and type are the fixed part of an object. The calls after them decide for themselves
    // whether they add a key, so an object with default settings stays short.
    void Object(ObjectId id) {
        const Node& node = At(id);
        json_.BeginObject();
        TextMember("name", node.name);
        TextMember("type", node.type);
        Transform(node.local);
        Visibility(node);
        Params(node, [](const Node&) { return true; });
        Properties(node);
        // An object without "material" gets the default one on loading, so that name is left out.
        // A name is enough to find any other material, since Materials refuses a library with two
        // of the same name.
        if (node.material != kNoObject && node.material != DefaultMaterial()) {
            TextMember("material", At(node.material).name);
        }
        Shaders("shaders", Alive(node.shaders));
        if (node.primitive != kNoObject) Geometry(At(node.primitive));
        Model(node);
        Children(node);
        json_.EndObject();
    }

    // An animated component is never a default, even if its keys all hold that value. The
    // comparison is exact, so 0.999999 is written and not taken for 1.
    static bool IsDefault(const std::array<TimedNumber, 3>& part, double value) {
        for (const TimedNumber& number : part) {
            if (number.IsAnimated() || number.constant != value) return false;
        }
        return true;
    }

    // One differing component brings out all three: a scaling of 1, 2, 1 gives [1, 2, 1]. An
    // animated component takes its place in the same array as a "keys" object.
    void Triple(const char* key, const std::array<TimedNumber, 3>& part, double identity) {
        if (IsDefault(part, identity)) return;
        json_.Key(key);
        const bool animated = part[0].IsAnimated() || part[1].IsAnimated() || part[2].IsAnimated();
        json_.BeginArray(!animated);
        for (const TimedNumber& number : part) Timed(number);
        json_.EndArray();
    }

    void Transform(const LocalTransform& local) {
        // A matrix is written even when it is the identity, and the scaling, rotation and
        // translation are then not looked at.
        if (local.isMatrix) {
            json_.Key("transform");
            json_.BeginObject();
            json_.Key("matrix");
            json_.BeginArray(true);
            for (const TimedNumber& number : local.matrix) Timed(number);
            json_.EndArray();
            json_.EndObject();
            return;
        }
        // This test keeps an empty "transform" out of the file. Triple tests each part again, so
        // an object that was only moved gets "translation" alone.
        if (IsDefault(local.scaling, 1) && IsDefault(local.rotation, 0) && IsDefault(local.translation, 0)) return;
        json_.Key("transform");
        json_.BeginObject();
        Triple("scaling", local.scaling, 1);
        Triple("rotation", local.rotation, 0);
        Triple("translation", local.translation, 0);
        json_.EndObject();
    }

    ObjectId VisibilityOf(const Node& node) const {
        for (ObjectId id : node.properties) {
            if (At(id).alive && At(id).name == "Visibility") return id;
        }
        return kNoObject;
    }

    void Visibility(const Node& node) {
        const ObjectId visibility = VisibilityOf(node);
        // The file tells three cases apart: null for an object without the property, no key for a
        // plain property, and an object with the values for anything else.
        if (visibility == kNoObject) {
            json_.Key("visibility");
            json_.Null();
            return;
        }
        const Node& property = At(visibility);
        const ObjectId view = Parameter(property, "viewvis"), render = Parameter(property, "rendvis");
        // Plain means that both flags exist, have no keys and are on. The tests for kNoObject come
        // first in the chain, so At is not called for a missing flag.
        const bool plain = view != kNoObject && render != kNoObject && At(view).param.value.keys.empty() &&
                           At(render).param.value.keys.empty() && static_cast<bool>(At(view).param.value.constant) &&
                           static_cast<bool>(At(render).param.value.constant);
        // A property with more than these two parameters is written in full, even if both flags
        // are plain, because the others would be lost otherwise.
        if (plain && property.parameters.size() == 2) return;
        json_.Key("visibility");
        json_.BeginObject(true);
        for (ObjectId id : Alive(property.parameters)) {
            json_.Key(At(id).name);
            ParameterValue(At(id));
        }
        json_.EndObject();
    }

    void Properties(const Node& node) {
        std::vector<ObjectId> properties;
        for (ObjectId id : Alive(node.properties)) {
            // Visibility has its own key, written by the method above, and must not appear a
            // second time in the list.
            if (At(id).name != "Visibility") properties.push_back(id);
        }
        if (properties.empty()) return;
        json_.Key("properties");
        json_.BeginArray();
        for (ObjectId id : properties) {
            const Node& property = At(id);
            json_.BeginObject();
            TextMember("name", property.name);
            // Without "type", the name stands for the type as well.
            if (property.type != property.name) TextMember("type", property.type);
            // A plug-in's property is defined anew on loading: only its changed values are saved.
            if (property.cls == NodeClass::CustomProperty) {
                // An animated parameter counts as changed even if its constant still equals the
                // default, since the keys would otherwise be lost.
                Params(property, [](const Node& parameter) {
                    return !parameter.param.value.keys.empty() || !(parameter.param.value.constant == parameter.param.defaultValue);
                });
            } else {
                // Other properties are written with all their living parameters that have a value,
                // changed or not.
                Params(property, [](const Node&) { return true; });
            }
            json_.EndObject();
        }
        json_.EndArray();
    }

    void Model(const Node& node) {
        if (node.cls != NodeClass::Model || node.modelKind == 0 || &node == &At(d_.root)) return;
        json_.Key("model");
        json_.BeginObject(true);
        json_.Key("kind");
        json_.Integer(node.modelKind);
        // The master goes out by name. The loader looks masters up after it has read the objects,
        // so the master may stand later in the file than its instance.
        if (node.modelKind == 2 && node.master != kNoObject) {
            TextMember("master", At(node.master).name);
        }
        json_.EndObject();
    }

    // ---- geometry

    void Vector(const Vec3& v, size_t size = 3) {
        json_.BeginArray(true);
        for (size_t i = 0; i < size; ++i) Number(v[i]);
        json_.EndArray();
    }

    void Geometry(const Node& primitive) {
        // The first kind of data that is present is written. A primitive with none of them adds no
        // "geometry" key.
        if (primitive.mesh) Mesh(*primitive.mesh);
        else if (primitive.hair) Hair(*primitive.hair);
        else if (primitive.pointCloud) PointCloud(*primitive.pointCloud);
    }

    void Mesh(const MeshData& mesh) {
        json_.Key("geometry");
        json_.BeginObject();
        json_.Key("positions");
        json_.BeginArray();
        for (const Vec3& p : mesh.positions) Vector(p);
        json_.EndArray();
        json_.Key("polygons");
        json_.BeginArray();
        // The polygons' vertex indices lie in one flat list, and corner runs on from one polygon
        // to the next: sizes 4 and 3 take entries 0 to 3 and then 4 to 6. The sizes must not add
        // up to more than the list holds.
        size_t corner = 0;
        for (int32_t size : mesh.polygonSizes) {
            json_.BeginArray(true);
            for (int32_t c = 0; c < size; ++c) json_.Integer(mesh.polygonVertices[corner++]);
            json_.EndArray();
        }
        json_.EndArray();
        // Normals, uvs and colours are written as flat lists in their stored order, not grouped by
        // polygon. An empty list leaves its key out.
        if (!mesh.nodeNormals.empty()) {
            json_.Key("normals");
            json_.BeginArray();
            for (const Vec3& n : mesh.nodeNormals) Vector(n);
            json_.EndArray();
        }
        if (!mesh.nodeUVs.empty()) {
            json_.Key("uvs");
            json_.BeginArray();
            // The third coordinate is dropped only when it is exactly zero, and for each item on
            // its own: (0.5, 1, 0) gives [0.5, 1]. One list can therefore mix items of two and
            // three numbers.
            for (const Vec3& uv : mesh.nodeUVs) Vector(uv, uv[2] == 0.0 ? 2 : 3);
            json_.EndArray();
        }
        if (!mesh.nodeColors.empty()) {
            json_.Key("colors");
            json_.BeginArray();
            for (const std::array<float, 4>& color : mesh.nodeColors) {
                json_.BeginArray(true);
                // An alpha of exactly 1 is left out: (1, 0, 0, 1) gives [1, 0, 0], while an alpha
                // of 0.5 keeps all four numbers.
                for (size_t i = 0; i < (color[3] == 1.0f ? 3u : 4u); ++i) Number(color[i]);
                json_.EndArray();
            }
            json_.EndArray();
        }
        json_.EndObject();
    }

    void Hair(const HairData& hair) {
        json_.Key("geometry");
        json_.BeginObject();
        json_.Key("strands");
        json_.BeginArray();
        // The vertex count runs on across the strands: sizes 3 and 2 take positions 0 to 2 and
        // then 3 and 4.
        size_t vertex = 0;
        for (int32_t size : hair.strandSizes) {
            json_.BeginArray();
            for (int32_t v = 0; v < size; ++v, ++vertex) {
                const auto& p = hair.positions[vertex];
                Vector({p[0], p[1], p[2]});
            }
            json_.EndArray();
        }
        json_.EndArray();
        if (!hair.radii.empty()) HairRadii(hair);
        json_.EndObject();
    }

    // The radii as the loader reads them: a list per strand (a vertex without one has the default).
    void HairRadii(const HairData& hair) {
        // The strands are walked just as in Hair, so that each radius stands at the same place in
        // its list as its vertex in "strands".
        json_.Key("radii");
        json_.BeginArray();
        size_t vertex = 0;
        for (int32_t size : hair.strandSizes) {
            json_.BeginArray(true);
            for (int32_t v = 0; v < size; ++v, ++vertex) {
                // The list of radii may be shorter than the list of vertices. With 3 radii and 5
                // vertices, the last two get the default, and the strand lists keep their full
                // length.
                json_.Single(vertex < hair.radii.size() ? hair.radii[vertex] : HairData::kDefaultRadius);
            }
            json_.EndArray();
        }
        json_.EndArray();
    }

    void AttributeValue(const IceAttribute& attribute, size_t index) {
        // The values of all items lie in one flat list of floats, Width() to an item: with a width
        // of 3, item 2 starts at float 6.
        const float* values = attribute.values.data() + index * attribute.Width();
        switch (attribute.kind) {
            case IceAttribute::Kind::Vector3: Vector({values[0], values[1], values[2]}); break;
            // Booleans are stored as floats too, and anything but zero is written as true.
            case IceAttribute::Kind::Boolean: json_.Bool(values[0] != 0.0f); break;
            default: Number(values[0]); break;
        }
    }

    void PointCloud(const PointCloudData& cloud) {
        json_.Key("geometry");
        json_.BeginObject();
        json_.Key("attributes");
        json_.BeginObject();
        for (const IceAttribute& attribute : cloud.attributes) {
            json_.Key(attribute.name);
            // A constant attribute is written as its bare value and not as an array of one. The
            // count is tested as well, because item 0 must exist to be read; a constant attribute
            // with nothing stored falls through and gives an empty array.
            if (attribute.constant && attribute.StoredCount() == 1) {
                AttributeValue(attribute, 0);
                continue;
            }
            json_.BeginArray(attribute.kind != IceAttribute::Kind::Vector3);
            for (size_t i = 0; i < attribute.StoredCount(); ++i) AttributeValue(attribute, i);
            json_.EndArray();
        }
        json_.EndObject();
        json_.EndObject();
    }

    // ---- shaders and materials

    ObjectId DefaultMaterial() const {
        // The default material is known by its name alone, and the first match in the library
        // counts. Object and Materials both ask here, so they agree on which one it is.
        const std::vector<ObjectId>& library = At(d_.materialLibrary).children;
        for (ObjectId id : library) {
            if (At(id).name == "Scene_Material") return id;
        }
        return kNoObject;
    }

    std::string ImagePath(ObjectId clip) const {
        // The path belongs to a source nested in the clip, not to the clip itself; the first
        // source that has a "path" parameter decides.
        for (ObjectId source : At(clip).nested) {
            const ObjectId path = Parameter(At(source), "path");
            if (path != kNoObject) return At(path).param.value.constant.GetAsText().Str();
        }
        return {};
    }

    // For a shader of a defined ProgID, only the parameters that differ from the definition.
    bool DiffersFromDefinition(const ShaderDefinition* definition, const Node& parameter) const {
        // Without a definition there is nothing to compare with, so the parameter is written. The
        // same holds at the end for a parameter that the definition does not list.
        if (!definition) return true;
        for (const ShaderParameterDefinition& defined : definition->parameters) {
            if (parameter.name != defined.name) continue;
            if (defined.kind == ShaderParameterDefinition::Kind::Color) {
                const char* components[] = {"red", "green", "blue", "alpha"};
                for (int i = 0; i < 4; ++i) {
                    const ObjectId id = Parameter(parameter, components[i]);
                    // A colour is compared component by component, as floats like the
                    // definition's. A missing or animated component, or one that differs, is
                    // enough to write the whole colour.
                    if (id == kNoObject || !At(id).param.value.keys.empty() ||
                        static_cast<float>(At(id).param.value.constant) != defined.color[static_cast<size_t>(i)]) {
                        return true;
                    }
                }
                return false;
            }
            // The default is brought to the defined type before the comparison, so that the two
            // values are compared in like form.
            return !parameter.param.value.keys.empty() ||
                   !(parameter.param.value.constant == defined.DefaultValue().ChangeType(defined.DataType()));
        }
        return true;
    }

    // Shaders form a tree: the nodes below a shader are written by Shaders, which calls back here
    // for each. Connections are saved as names of those nodes, under "ports".
    void Shader(ObjectId id, bool environment) {
        const Node& shader = At(id);
        json_.BeginObject();
        TextMember("name", shader.name);
        TextMember("progId", shader.progId);
        if (shader.isTexture) {
            json_.Key("texture");
            json_.Bool(true);
        }
        const ShaderDefinition* definition = FindShaderDefinition(shader.progId);
        Params(shader, [&](const Node& parameter) { return DiffersFromDefinition(definition, parameter); });

        const std::vector<ObjectId> nodes = Alive(shader.shaders);
        std::vector<std::pair<std::string, std::string>> ports;
        for (ObjectId parameter : shader.parameters) {
            const ObjectId connected = At(parameter).param.connected;
            if (connected == kNoObject) continue;
            size_t named = 0;
            // A port names its node, so exactly one living node directly below this shader must
            // have that name. With none, the connected node is not among them; with two, the name
            // would not say which is meant. Either case gives up the whole scene, not just the
            // connection.
            for (ObjectId node : nodes) named += At(node).name == At(connected).name;
            if (named != 1) throw Unwritable("shader \"" + shader.name + "\" has " + std::to_string(named) + " nodes named \"" +
                                             At(connected).name + "\", connected at its port \"" + At(parameter).name + "\"");
            ports.push_back({At(parameter).name, At(connected).name});
        }
        if (!ports.empty()) {
            json_.Key("ports");
            json_.BeginObject();
            for (const auto& [port, node] : ports) TextMember(port.c_str(), node);
            json_.EndObject();
        }
        // The environment flag is not passed on, so "images" can appear only on the shaders listed
        // directly in the pass.
        Shaders("nodes", nodes);
        if (shader.imageClip != kNoObject) {
            TextMember("image", ImagePath(shader.imageClip));
        }
        if (environment) {
            std::vector<std::string> images;
            // An environment shader can hold several image clips, nested in it among other nodes,
            // so they are picked out by class and written as a list in their order.
            for (ObjectId nested : Alive(shader.nested)) {
                if (At(nested).cls == NodeClass::ImageClip) images.push_back(ImagePath(nested));
            }
            if (!images.empty()) {
                json_.Key("images");
                json_.BeginArray();
                for (const std::string& image : images) json_.String(image);
                json_.EndArray();
            }
        }
        json_.EndObject();
    }

    void Shaders(const char* key, const std::vector<ObjectId>& shaders, bool environment = false) {
        // An empty list writes no key, so callers can pass their lists without testing them.
        if (shaders.empty()) return;
        json_.Key(key);
        json_.BeginArray();
        for (ObjectId id : shaders) Shader(id, environment);
        json_.EndArray();
    }

    // The default material as the host makes it: first in the library, with its Phong shader.
    bool IsUntouchedDefault(ObjectId material) const {
        // The material may be left out only if a new scene gets the same one anyway. The position
        // counts too: the loader moves a redefined default to where the file lists it, so a
        // default that is not first must be written to keep its place.
        const std::vector<ObjectId> library = Alive(At(d_.materialLibrary).children);
        const std::vector<ObjectId> shaders = Alive(At(material).shaders);
        return !library.empty() && library.front() == material && shaders.size() == 1 && At(shaders[0]).name == "Phong" &&
               At(shaders[0]).progId == "Softimage.material-phong.1.0" && At(shaders[0]).parameters.empty() &&
               At(shaders[0]).shaders.empty() && !IsTwoSided(material);
    }

    bool IsTwoSided(ObjectId material) const {
        // A material without the flag counts as one-sided, the same as one where it is off.
        const ObjectId flag = Parameter(At(material), "two_sided");
        return flag != kNoObject && !(At(flag).param.value.constant == CValue(false));
    }

    void Materials() {
        std::vector<ObjectId> written;
        std::set<std::string> names;
        for (ObjectId id : Alive(At(d_.materialLibrary).children)) {
            if (id == DefaultMaterial() && IsUntouchedDefault(id)) continue;
            // The insert reports false for a name already seen. Objects refer to materials by name
            // and the loader refuses a second one, so a duplicate stops the writing here and not
            // at the next load.
            if (!names.insert(At(id).name).second) throw Unwritable("the library holds two materials named \"" + At(id).name + "\"");
            written.push_back(id);
        }
        if (written.empty()) return;
        json_.Key("materials");
        json_.BeginArray();
        for (ObjectId id : written) {
            json_.BeginObject();
            TextMember("name", At(id).name);
            // Only what differs from the host's material: "two_sided" on.
            Params(At(id), [&](const Node&) { return IsTwoSided(id); });
            Shaders("shaders", Alive(At(id).shaders));
            json_.EndObject();
        }
        json_.EndArray();
    }

    void Pass() {
        std::vector<ObjectId> environment;
        // Environment shaders sit two levels down, in the shader stacks nested in the active pass.
        // The file has one "environment" list, so the stacks are joined in their order and the
        // borders between them are not kept.
        for (ObjectId nested : Alive(At(d_.activePass).nested)) {
            if (At(nested).cls != NodeClass::ShaderStack) continue;
            for (ObjectId shader : Alive(At(nested).nested)) environment.push_back(shader);
        }
        if (environment.empty()) return;
        json_.Key("pass");
        json_.BeginObject();
        Shaders("environment", environment, true);
        json_.EndObject();
    }

    const Document& d_;
    JsonText json_;
};

}  // namespace

bool SceneFileText(std::string& text, std::string& error) {
    const Document* document = FindDocument(ActiveDocumentId());
    if (!document) {
        error = "there is no active scene";
        return false;
    }
    // The text is assigned only after the whole walk has succeeded; on failure the caller's string
    // is unchanged. Exceptions other than the two caught here, such as std::bad_alloc, go on to
    // the caller.
    try {
        text = SceneWriter(*document).Write();
        return true;
    } catch (const Unwritable& unwritable) {
        error = std::string("the scene cannot be written as a host scene file: ") + unwritable.what();
        return false;
    } catch (const scene_file::NestingTooDeep& deep) {
        error = std::string("the scene cannot be written as a host scene file: ") + deep.what() + ": nesting deeper than " +
                std::to_string(scene_file::kMaxNesting) + " levels, more than the loader reads";
        return false;
    }
}

// The flag is set to true when no text could be made, which includes having no active scene. It is
// not touched on success or when writing to disk fails, so the caller must set it to false
// beforehand to tell the cases apart.
bool WriteSceneFile(const std::string& path, std::string& error, bool* unwritable) {
    std::string text;
    if (!SceneFileText(text, error)) {
        if (unwritable) *unwritable = true;
        return false;
    }
    return WriteWholeFile(path, text, error);
}

}  // namespace XSI::host
