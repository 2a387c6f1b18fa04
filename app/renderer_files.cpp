/*
 * Decides whether a file is one of the image or spectrum kinds listed here, by its real location,
 * its extension and its first bytes together. NotARendererFile resolves links, refuses system
 * folders and anything but regular files, then reads the head and lets ContentFits compare it with
 * what the extension promises. An empty result means the file passed; otherwise the text is the
 * reason, worded to follow the path in a message.
 */
#include "renderer_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace ostrake::cli {
namespace {

namespace fs = std::filesystem;

// As much of a file's start as the checks look at.
constexpr size_t kHeadBytes = 4096;

// substr stops at the end of the text, so a head shorter than `start` just compares unequal.
bool StartsWith(std::string_view head, std::string_view start) { return head.substr(0, start.size()) == start; }

bool IsTarga(std::string_view head) {
    // TGA has no signature at its start, so plausible header fields have to do; the length test
    // also keeps head[16] in range.
    if (head.size() < 18) return false;
    const unsigned char mapType = static_cast<unsigned char>(head[1]), imageType = static_cast<unsigned char>(head[2]);
    const unsigned char depth = static_cast<unsigned char>(head[16]);
    const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 ||
                           imageType == 11;
    return mapType <= 1 && knownType && (depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32);
}

// Text whose first line that is not a comment holds a wavelength and a value.
bool IsSpectrum(std::string_view head) {
    if (!std::all_of(head.begin(), head.end(), [](char c) {
            const unsigned char byte = static_cast<unsigned char>(c);
            return byte >= 0x20 || c == '\n' || c == '\r' || c == '\t';
        })) {
        return false;
    }
    for (size_t start = 0; start < head.size();) {
        const size_t end = std::min(head.find('\n', start), head.size());
        std::string line(head.substr(start, end - start));
        start = end + 1;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        char* after = nullptr;
        std::strtod(line.c_str() + first, &after);
        // strtod moves `after` only past what it could read, so an unmoved pointer means no
        // number. "400 0.5" passes and "400 abc" does not; the first line with data decides alone.
        if (after == line.c_str() + first) return false;
        const char* value = after;
        std::strtod(value, &after);
        return after != value;
    }
    return false;
}

// Whether the file's start is that of its extension's kind.
bool ContentFits(const std::string& extension, std::string_view head) {
    if (extension == ".png") return StartsWith(head, "\x89PNG\r\n\x1a\n");
    if (extension == ".jpg" || extension == ".jpeg") return StartsWith(head, "\xFF\xD8\xFF");
    if (extension == ".exr") return StartsWith(head, "\x76\x2F\x31\x01");
    if (extension == ".hdr" || extension == ".rgbe" || extension == ".pic") return StartsWith(head, "#?");
    if (extension == ".pfm") return StartsWith(head, "PF") || StartsWith(head, "Pf");
    if (extension == ".ppm" || extension == ".pnm") return StartsWith(head, "P6") || StartsWith(head, "P3");
    if (extension == ".bmp") return StartsWith(head, "BM");
    // The lengths are given because the literals hold a NUL, at which a plain conversion would cut
    // them to "II*" and "MM".
    if (extension == ".tif" || extension == ".tiff") return StartsWith(head, std::string_view("II*\0", 4)) || StartsWith(head, std::string_view("MM\0*", 4));
    if (extension == ".tga") return IsTarga(head);
    if (extension == ".spd" || extension == ".eta" || extension == ".k") return IsSpectrum(head);
    return false;
}

bool InSystemTree(const fs::path& path) {
    for (const char* tree : {"/proc", "/sys", "/dev"}) {
        const fs::path root(tree);
        // Compared by path component, not by text: "/dev/null" lies in "/dev", "/devices" does
        // not.
        if (std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end()) return true;
    }
    return false;
}

}  // namespace

std::string NotARendererFile(const std::string& path) {
    std::error_code error;
    // Links are followed first, so the folder test and the extension below apply to the target,
    // not to the link's own name.
    const fs::path real = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error || InSystemTree(real)) return "is a file of the system, not one that the renderer reads";
    if (!fs::is_regular_file(real, error)) return "is not a regular file";
    std::string extension = real.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::ifstream file(real, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Cuts off the zero filling after a short file. One that could not be opened leaves an empty
    // head, which fits no kind.
    head.resize(static_cast<size_t>(file.gcount()));
    if (!ContentFits(extension, head)) return "is not an image or spectrum file that the renderer reads";
    return {};
}

}  // namespace ostrake::cli
