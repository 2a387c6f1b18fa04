/*
 * Chooses names for the files written beside a scene file, so that they fit the length limit,
 * differ from each other and do not land on a file the export reads. SideFilesOf gives the common
 * start of the names, SideFileNamePartRoom the bytes left for an object's part, and NamePart fills
 * that room. Both NamePart forms draw on one set of taken names, while only the form without a
 * suffix remembers its answer for the object.
 */
#include "export/common/side_file_names.h"

#include "export/common/export_inputs.h"
#include "export/common/file_output.h"
#include "export/common/scene_paths.h"
#include "export/common/scene_text.h"

namespace ostrake {
namespace {

// A name cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string CutOnCharacter(const std::string& name, size_t bytes) {
    if (name.size() <= bytes) return name;
    // name[end] is the first byte dropped; if it continues a character, the cut moves back to that
    // character's lead byte. "aé" (61 C3 A9) cut to 2 bytes moves from 2 to 1 and gives "a".
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

// The key under which names count as the same on a disk that ignores case.
std::string CaseFolded(std::string name) {
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

// Takes an unsigned byte because the bytes of a UTF-8 character, negative as signed char, would
// otherwise count as control characters.
bool RefusedInFileNames(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || std::string_view("/\\:<>\"|?*").find(static_cast<char>(byte)) != std::string_view::npos;
}

// The shortest room a name part keeps even beside a very long scene stem.
constexpr size_t kLeastRoom = 16;
// The extensions of every kind of side file the plug-in writes: meshes, their materials, hair.
constexpr const char* kSideFileExtensions[] = {".obj", ".mtl", ".ply", ".hair"};

}  // namespace

std::string SafeFileNamePart(std::string_view name) {
    if (name.empty()) return "unnamed";
    if (name == "." || name == "..") return "_";
    // The scene file names the side file: what XML cannot hold is "_" in both.
    std::string safe = text::XmlName(name);
    // XmlName lets tab, line feed and carriage return through; they are replaced here.
    for (char& c : safe) {
        if (RefusedInFileNames(static_cast<unsigned char>(c))) c = '_';
    }
    return safe;
}

std::string SideFileStem(std::string_view sceneStem) {
    return CutOnCharacter(std::string(sceneStem), kMaxFileNameBytes - kTemporaryNameExtra - 1 - kLeastRoom - 4);
}

SideFileStart SideFilesOf(const std::string& scenePath) {
    const std::string sceneStem = SceneBaseName(XSI::CString(scenePath)).Str();
    const std::string withoutExtension = PathWithoutExtension(scenePath);
    SideFileStart start{{}, SideFileStem(sceneStem)};
    // Swaps the full stem for the possibly shortened one: "renders/shot.xml" gives "renders/shot",
    // less 4 bytes "renders/", plus "shot". This relies on SceneBaseName and PathWithoutExtension
    // cutting at the same dot.
    start.path = withoutExtension.substr(0, withoutExtension.size() - sceneStem.size()) + start.name;
    return start;
}

size_t SideFileNamePartRoom(std::string_view sideFileStem, size_t extensionBytes) {
    const size_t used = kTemporaryNameExtra + sideFileStem.size() + 1 + extensionBytes;
    // Compares by adding, since subtracting first could wrap below zero for a long stem.
    return used + kLeastRoom < kMaxFileNameBytes ? kMaxFileNameBytes - used : kLeastRoom;
}

bool SideFileNames::Taken(const std::string& name, const std::string& pathStart) const {
    if (taken_.contains(CaseFolded(name))) return true;
    if (!inputs_) return false;
    // The part does not say which kind of file will follow, so an input with any of these
    // extensions rules the name out for all of them.
    for (const char* extension : kSideFileExtensions) {
        if (!inputs_->Describe(pathStart + name + extension).empty()) return true;
    }
    return false;
}

std::string SideFileNames::Unique(const std::string& wanted, size_t maxBytes, const std::string& pathStart) {
    std::string name = CutOnCharacter(wanted, maxBytes);
    for (int number = 2; Taken(name, pathStart); ++number) {
        const std::string suffix = "_" + text::Number(number);
        // Cuts `wanted` afresh each time, so numbers do not pile up: a 20-byte name with 16 bytes
        // of room is tried whole at 16, then as 14 bytes plus "_2".
        name = CutOnCharacter(wanted, maxBytes > suffix.size() ? maxBytes - suffix.size() : 0) + suffix;
    }
    taken_.insert(CaseFolded(name));
    return name;
}

std::string SideFileNames::NamePart(const XSI::X3DObject& mesh, size_t maxBytes, const std::string& pathStart) {
    const ObjectKey key = KeyOf(mesh.GetRef());
    // The first call decides: for a known object, a different `maxBytes` or `pathStart` has no
    // effect.
    if (auto known = byObject_.find(key); known != byObject_.end()) return known->second;
    const std::string name = Unique(SafeFileNamePart(mesh.GetName().Str()), maxBytes, pathStart);
    byObject_.emplace(key, name);
    return name;
}

std::string SideFileNames::NamePart(const XSI::X3DObject& object, std::string_view suffix, size_t maxBytes,
                                    const std::string& pathStart) {
    const size_t room = maxBytes > suffix.size() ? maxBytes - suffix.size() : 0;
    return Unique(CutOnCharacter(SafeFileNamePart(object.GetName().Str()), room) + std::string(suffix), maxBytes, pathStart);
}

bool SideFileNames::HasNamePart(const XSI::X3DObject& mesh) const { return byObject_.contains(KeyOf(mesh.GetRef())); }

void SideFileNames::SetNamed(const XSI::X3DObject& mesh, const std::string& fileName) { named_[KeyOf(mesh.GetRef())] = fileName; }

std::string SideFileNames::Named(const XSI::X3DObject& mesh) const {
    const auto found = named_.find(KeyOf(mesh.GetRef()));
    return found == named_.end() ? std::string() : found->second;
}

}  // namespace ostrake
