#pragma once
#include "../standin.h"
#include <string>
#include <vector>

#include "document/document.h"
#include "document/scene_data.h"

namespace XSI::host {

// Builds a scene in a new document. Tests use it directly; the scene-file loader and the
// importers use it too. A builder that is not activated discards its document when it ends,
// so nothing of a failed load is kept.
class SceneBuilder {
public:
    // A new scene: the root model "Scene_Root", the project with its "Play Control", the
    // material library holding "Scene_Material", and a pass with an empty environment stack.
    SceneBuilder();
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    Document& Doc() { return *document_; }
    CRef Ref(ObjectId id) const { return document_->Ref(id); }
    ObjectId Root() const { return document_->root; }

    // A child object with a "Visibility" property (both switches on), the parameters that the
    // host gives every object of its type, and for geometry types a primitive and the default
    // material.
    ObjectId AddObject(ObjectId parent, const std::string& name, const std::string& type);
    void SetTransform(ObjectId object, const LocalTransform& local);
    void SetSRT(ObjectId object, const Vec3& scaling, const Vec3& rotationDegrees, const Vec3& translation);
    void SetVisibility(ObjectId object, bool viewvis, bool rendvis);
    void RemoveVisibility(ObjectId object);
    void SetModel(ObjectId model, int kind, ObjectId master = kNoObject);

    // Sets a parameter, adding it when the owner has none of that name. An existing parameter
    // keeps its type and the value is converted to it; a new one takes the value's type.
    ObjectId SetParameter(ObjectId owner, const std::string& name, const CValue& value);
    ObjectId SetParameter(ObjectId owner, const std::string& name, const CValue& value, CValue::DataType type);
    // An animated parameter; a new one is a double.
    ObjectId SetAnimatedParameter(ObjectId owner, const std::string& name, std::vector<AnimKey> keys);
    // A colour parameter with the components "red", "green", "blue" and "alpha".
    ObjectId SetColorParameter(ObjectId owner, const std::string& name, float red, float green, float blue,
                               float alpha = 1.0f);
    // Sets the value of a parameter that the owner has, converted to its type; its default,
    // ranges and capabilities stay. kNoObject when the owner has no parameter of that name or the
    // value does not convert.
    ObjectId SetParameterValue(ObjectId owner, const std::string& name, const CValue& value);
    ObjectId AddProperty(ObjectId owner, const std::string& name, const std::string& type = "");
    // The first property of that name among an object's properties, or kNoObject.
    ObjectId FindProperty(ObjectId owner, const std::string& name) const;
    // A property of a plug-in's type, defined through the plug-in's "<type>_Define" callback.
    // kNoObject when no loaded plug-in registers the type.
    ObjectId DefineCustomProperty(ObjectId owner, const std::string& name, const std::string& type);

    void SetMesh(ObjectId object, MeshData mesh);
    void SetHair(ObjectId object, HairData hair);
    void SetPointCloud(ObjectId object, PointCloudData cloud);

    ObjectId DefaultMaterial() const { return defaultMaterial_; }
    // A material appended to the library (the library may hold several of one name), with its
    // parameter "two_sided" off.
    ObjectId AddMaterial(const std::string& name);
    // For a scene that defines "Scene_Material" itself: the default material loses its shaders
    // and moves to the end of the library, where the scene's own definition stands; the objects
    // that use it keep it.
    ObjectId RedefineDefaultMaterial();
    void AssignMaterial(ObjectId object, ObjectId material);

    // A shader on a material or an object, or a node connected to a shader (owner a shader).
    ObjectId AddShader(ObjectId owner, const std::string& name, const std::string& progId, bool isTexture = false);
    // Marks a shader as a texture node, or not (shaders of the environment stack are made
    // without the flag).
    void SetTextureNode(ObjectId shader, bool isTexture);
    // Connects a port (a parameter of the shader) to one of its connected nodes.
    void ConnectPort(ObjectId shader, const std::string& parameter, ObjectId node);
    // The image clip of a texture node, with the source's "path".
    void SetImageClip(ObjectId textureNode, const std::string& path);
    // One more image clip of a shader (environment stack shaders).
    void AddImageClip(ObjectId shader, const std::string& path);
    // A shader on the active pass's "Environment Shader Stack".
    ObjectId AddEnvironmentShader(const std::string& name, const std::string& progId);

    void SetPlayControl(double in, double out, double current);
    // The file that the scene was loaded from (a scene file or a model): the scene's
    // "Filename" is its full path.
    void SetSourcePath(const std::string& path);
    // One more file that the scene was read from (a mesh file, a file a model's reader opened),
    // among the scene's external files under its full path; a file given again is kept once.
    void AddExternalFile(const std::string& path, const std::string& kind);

    // Makes the scene the active one (the previous active scene is discarded).
    CRef Activate();

private:
    ObjectId NewClip(const std::string& path);

    Document* document_;
    bool activated_ = false;
    ObjectId defaultMaterial_ = kNoObject;
    ObjectId environmentStack_ = kNoObject;
};

// Object types whose objects carry geometry and use the scene's default material.
bool IsGeometryType(const std::string& type);

}  // namespace XSI::host
