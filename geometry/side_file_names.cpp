/*
 * Hands out file name parts that are unique within an export, from one process-wide record of the
 * names by object and the names taken. The lookup by object comes first, which keeps repeated
 * requests stable.
 */
#include "geometry/side_file_names.h"

#include <map>
#include <set>
#include <utility>

#include "export/scene_text.h"

namespace ostrake {
namespace {

struct SideFileNames {
    std::map<std::pair<uint32_t, uint32_t>, std::string> byObject;
    std::set<std::string> taken;
};

SideFileNames& Names() {
    static SideFileNames names;
    return names;
}

std::pair<uint32_t, uint32_t> KeyOf(const XSI::X3DObject& object) {
    const XSI::CRef& ref = object.GetRef();
    return std::make_pair(ref.DocumentId(), ref.ObjectId());
}

}  // namespace

std::string SafeFileNamePart(std::string_view name) {
    if (name == "." || name == "..") return "_";
    std::string safe(name);
    for (char& c : safe) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up, as in UTF-8 text, are kept; as signed chars they would compare below
        // 0x20.
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    return safe;
}

std::string SideFileNamePart(const XSI::X3DObject& mesh) {
    SideFileNames& names = Names();
    const auto key = KeyOf(mesh);
    if (auto known = names.byObject.find(key); known != names.byObject.end()) return known->second;
    const std::string safe = SafeFileNamePart(mesh.GetName().Str());
    std::string name = safe;
    // Each candidate is checked too: with "Arm" and "Arm_2" taken, the next "Arm" becomes "Arm_3",
    // even if "Arm_2" was a mesh's own name.
    for (int number = 2; names.taken.count(name) > 0; ++number) name = safe + "_" + text::Number(number);
    names.taken.insert(name);
    names.byObject.emplace(key, name);
    return name;
}

bool HasSideFileNamePart(const XSI::X3DObject& mesh) { return Names().byObject.contains(KeyOf(mesh)); }

void ResetSideFileNames() { Names() = SideFileNames(); }

}  // namespace ostrake
