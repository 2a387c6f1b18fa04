#include "export/driver/model_instances.h"

#include <map>
#include <set>

#include "export/common/export_in_progress.h"
#include "export/common/finite_check.h"
#include "export/common/object_key.h"
#include "export/common/scene_inventory.h"
#include "export/common/scene_text.h"
#include "export/common/transforms.h"
#include "geometry/mesh_export.h"
#include "plugin/state/messages.h"
#include "xsi_application.h"

namespace ostrake {
namespace {

// The models of one instance section.
struct ModelLists {
    XSI::CRefArray modelItems;       // every descendant of the scene root
    XSI::CRefArray instanceMasters;  // regular models that become groups
    XSI::CRefArray modelInstances;   // exportable instance models
};

// The groups written, by master model: the id each was given.
using WrittenGroups = std::map<ObjectKey, std::string>;

// Fills the lists: exportable regular and instance models, and the regular models that an
// exportable instance uses even when they are hidden themselves (a group is only ever drawn
// through its instances). Reference models are logged and left out.
void CollectModels(ModelLists& lists) {
    std::set<ObjectKey> usedMasters;
    std::set<ObjectKey> exportable;
    for (const XSI::CRef& ref : lists.modelItems) {
        const XSI::Model model(ref);
        if (model.GetType() != "#model" || !IsExportable(model, "polymsh")) continue;
        exportable.insert(KeyOf(ref));
        if (model.GetModelKind() == XSI::siModelKind_Instance) usedMasters.insert(KeyOf(model.GetInstanceMaster().GetRef()));
    }
    for (const XSI::CRef& ref : lists.modelItems) {
        const XSI::Model model(ref);
        if (model.GetType() != "#model") continue;
        const bool isExportable = exportable.contains(KeyOf(ref));
        switch (model.GetModelKind()) {
            case XSI::siModelKind_Regular:
                if (isExportable || usedMasters.contains(KeyOf(ref))) lists.instanceMasters.Add(ref);
                break;
            case XSI::siModelKind_Reference:
                if (isExportable) Log("Referenced Model");
                break;
            case XSI::siModelKind_Instance:
                if (isExportable) lists.modelInstances.Add(ref);
                break;
        }
    }
}

// Sets over_geo for one child's shape and gives the page value back afterwards.
class OverGeoSwitch {
public:
    explicit OverGeoSwitch(bool on) : pageValue_(Settings().over_geo) { Settings().over_geo = on; }
    ~OverGeoSwitch() { Settings().over_geo = pageValue_; }
    OverGeoSwitch(const OverGeoSwitch&) = delete;
    OverGeoSwitch& operator=(const OverGeoSwitch&) = delete;

private:
    bool pageValue_;
};

// The shapes of a model's polygon-mesh children. A child names the side file that the mesh
// section wrote for it; one that the mesh section skipped (hidden) gets its side file now,
// unless the page's over_geo asks for no geometry at all. Other children are left out.
std::string GroupChildren(const XSI::Model& model) {
    std::string shapes;
    for (const XSI::CRef& ref : model.GetChildren()) {
        const XSI::X3DObject child(ref);
        if (child.GetType() != "polymsh") {
            Log("Group " + model.GetName().Str() + ": " + child.GetName().Str() +
                " is not a polygon mesh and is left out of the group");
            continue;
        }
        const OverGeoSwitch overGeo(Settings().over_geo || CurrentExport().sideFileNames.HasNamePart(child));
        shapes += ExportMeshShape(child, MeshUse::kGroupChild);
    }
    return shapes;
}

std::string ExportGroups(const XSI::CRefArray& masters, WrittenGroups& written) {
    std::string out;
    int number = 0;
    for (const XSI::CRef& ref : masters) {
        const XSI::Model model(ref);
        const std::string name = model.GetName().Str();
        Log("Instance master number: " + text::Number(number++));
        const std::string children = GroupChildren(model);
        if (children.empty()) {
            Log("Group " + name + ": no polygon mesh among its children, no group is written");
            continue;
        }
        // The model's name, or with "_2", "_3", ... when an earlier element of the file took it.
        const std::string id = CurrentExport().ids.Unique(name);
        out += "\n";
        text::Element(out, "", "shape").Attr("type", "shapegroup").Attr("id", id).Open();
        out += children;
        out += "\n</shape> <!-- End Group: " + text::CommentText(name) + " -->\n";
        written.emplace(KeyOf(ref), id);
    }
    return out;
}

std::string ExportInstances(const XSI::CRefArray& instances, const WrittenGroups& groups) {
    std::string out;
    int number = 0;
    for (const XSI::CRef& ref : instances) {
        const XSI::Model instance(ref);
        const std::string name = instance.GetName().Str();
        Log("Instance number: " + text::Number(number++));
        const XSI::Model master = instance.GetInstanceMaster();
        const auto group = groups.find(KeyOf(master.GetRef()));
        if (group == groups.end()) {
            Log("Instance " + name + ": its master " + master.GetName().Str() + " has no group, nothing is written for it",
                XSI::siWarningMsg);
            continue;
        }
        // The group holds world-space shapes: undo the master's placement, then apply the
        // instance's own.
        XSI::MATH::CTransformation toWorld = GlobalTransformation(master);
        if (!toWorld.InvertInPlace()) {
            Log("Instance " + name + ": the transformation of its master " + master.GetName().Str() +
                    " cannot be undone (a scale of 0), nothing is written for it",
                XSI::siWarningMsg);
            continue;
        }
        toWorld.MulInPlace(GlobalTransformation(instance));
        const FiniteCheck check;
        const std::string placement = ToWorldText(toWorld);
        if (!check.Passed()) {
            ReportNotFinite("Instance", name);
            continue;
        }

        out += "\n";
        text::Element(out, "", "shape").Attr("type", "instance").Open();
        text::Element(out, "\t", "ref").Attr("id", group->second).Empty();
        out += placement;
        text::EndTag(out, "", "shape");
        out += "\n<!-- Object instance: " + text::CommentText(name) + " -->\n";
    }
    return out;
}

}  // namespace

std::string ExportModelInstances() {
    ModelLists lists;
    lists.modelItems = XSI::Application().GetActiveSceneRoot().FindChildren("", "", XSI::CStringArray(), true);
    CollectModels(lists);

    WrittenGroups groups;
    const std::string groupText = ExportGroups(lists.instanceMasters, groups);
    return groupText + ExportInstances(lists.modelInstances, groups);
}

}  // namespace ostrake
