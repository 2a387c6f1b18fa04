/*
 * Turns the text header of a PLY file into a list of elements with typed properties, then weighs
 * the declared counts against the size of the body. ReadPlyHeader steps over the first line
 * without looking at it, which HasPlyMagic can test, and gives each later line to ReadLine until
 * one is end_header. The result builds up in the caller's PlyHeader, where a property line belongs
 * to the element declared last. CheckPlyBodySize needs that filled header, so it comes second.
 * Failures return false with a message, and the header may then be partly filled.
 */
#include "mesh_files/ply_header.h"

#include <charconv>
#include <utility>

namespace XSI::host::mesh_file {
namespace {

constexpr std::pair<const char*, PlyType> kTypeNames[] = {
    {"char", PlyType::Int8},     {"int8", PlyType::Int8},      {"uchar", PlyType::UInt8},   {"uint8", PlyType::UInt8},
    {"short", PlyType::Int16},   {"int16", PlyType::Int16},    {"ushort", PlyType::UInt16}, {"uint16", PlyType::UInt16},
    {"int", PlyType::Int32},     {"int32", PlyType::Int32},    {"uint", PlyType::UInt32},   {"uint32", PlyType::UInt32},
    {"float", PlyType::Float32}, {"float32", PlyType::Float32}, {"double", PlyType::Float64}, {"float64", PlyType::Float64},
};

// Old and sized names give the same type, as "uchar" and "uint8" do. For an unknown name `type`
// keeps the value it had.
bool TypeNamed(std::string_view name, PlyType& type) {
    for (const auto& [known, value] : kTypeNames) {
        if (name == known) {
            type = value;
            return true;
        }
    }
    return false;
}

// The words of one header line.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so they last only as long as the file's bytes; names that
    // are kept are copied into strings.
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) break;
        // The last word has no separator after it, so npos is cut to the line's length. Counting
        // "\r" as a separator lets lines that end in "\r\n" read the same.
        const size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

bool ReadProperty(const std::vector<std::string_view>& words, PlyProperty& property) {
    // Three words are a single value ("property float x"), five a list ("property list uchar int
    // vertex_indices": count type, item type, name).
    if (words.size() == 3 && TypeNamed(words[1], property.type)) {
        property.name = words[2];
        return true;
    }
    property.list = true;
    return words.size() == 5 && words[1] == "list" && TypeNamed(words[2], property.countType) &&
           TypeNamed(words[3], property.type) && (property.name = words[4], true);
}

// One line of the header after the first; `done` at end_header.
bool ReadLine(std::string_view line, PlyHeader& header, bool& done, std::string& error) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0] == "comment" || words[0] == "obj_info") return true;
    if (words[0] == "end_header") return done = true;
    if (words[0] == "format") {
        if (words.size() == 3 && words[1] == "ascii") header.format = PlyFormat::Ascii;
        else if (words.size() == 3 && words[1] == "binary_little_endian") header.format = PlyFormat::BinaryLittleEndian;
        else if (words.size() == 3 && words[1] == "binary_big_endian") header.format = PlyFormat::BinaryBigEndian;
        else return error = "the PLY header has an unknown format line: " + std::string(line), false;
        return true;
    }
    if (words[0] == "element") {
        PlyElement element;
        const auto* end = words.size() == 3 ? words[2].data() + words[2].size() : nullptr;
        // The number must fill the whole word: "3x" stops at the x and "-3" at its sign, so both
        // are refused.
        if (!end || std::from_chars(words[2].data(), end, element.count).ptr != end) {
            return error = "the PLY header has an element line without a count: " + std::string(line), false;
        }
        element.name = words[1];
        header.elements.push_back(std::move(element));
        return true;
    }
    if (words[0] == "property") {
        PlyProperty property;
        // A property has to follow an element line, since it is added to the last element.
        if (header.elements.empty() || !ReadProperty(words, property)) {
            return error = "the PLY header has a property line it cannot read: " + std::string(line), false;
        }
        header.elements.back().properties.push_back(std::move(property));
        return true;
    }
    error = "the PLY header has a line it cannot read: " + std::string(line);
    return false;
}

// sum += a * b, false when it passes 64 bits.
bool MultiplyAdd(uint64_t a, uint64_t b, uint64_t& sum) {
    uint64_t product = 0;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(sum, product, &sum);
}

// The elements as the header declares them: "element vertex 3, element face 1".
std::string Declared(const PlyHeader& header) {
    std::string text;
    for (const PlyElement& element : header.elements) {
        text += (text.empty() ? "element " : ", element ") + element.name + " " + std::to_string(element.count);
    }
    return text.empty() ? "no elements" : text;
}

}  // namespace

size_t SizeOf(PlyType type) {
    switch (type) {
        case PlyType::Int8:
        case PlyType::UInt8: return 1;
        case PlyType::Int16:
        case PlyType::UInt16: return 2;
        case PlyType::Int32:
        case PlyType::UInt32:
        case PlyType::Float32: return 4;
        case PlyType::Float64: return 8;
    }
    return 4;
}

bool HasPlyMagic(std::string_view bytes) {
    return bytes.substr(0, 4) == "ply\n" || bytes.substr(0, 5) == "ply\r\n";
}

bool ReadPlyHeader(std::string_view bytes, PlyHeader& header, std::string& error) {
    // Without any line end, npos + 1 wraps to 0, and the search in the loop then reports the
    // missing end_header.
    size_t at = bytes.find('\n') + 1;
    for (bool done = false; !done;) {
        const size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) {
            error = "the PLY header has no end_header line";
            return false;
        }
        if (!ReadLine(bytes.substr(at, end - at), header, done, error)) return false;
        at = end + 1;
    }
    header.bodyOffset = at;
    return true;
}

bool CheckPlyBodySize(const PlyHeader& header, size_t bodyBytes, std::string& error) {
    // The least the body can take: the bytes of each row's values and list counts (binary), or
    // one byte for each of them (ASCII).
    const bool binary = header.format != PlyFormat::Ascii;
    bool lists = false;
    uint64_t least = 0;
    for (const PlyElement& element : header.elements) {
        uint64_t row = 0;
        for (const PlyProperty& property : element.properties) {
            lists = lists || property.list;
            // A list adds only its count, as its length is not known until the body is read. Three
            // vertices of three floats and one face with a uchar count make 3 * 12 + 1 = 37 bytes
            // at least.
            row += binary ? SizeOf(property.list ? property.countType : property.type) : 1;
        }
        // A sum past 64 bits sticks at the maximum: a later element adds nothing or overflows
        // again.
        if (!MultiplyAdd(element.count, row, least)) least = UINT64_MAX;
    }
    const std::string declares = "the PLY header declares " + Declared(header) + ", ";
    const std::string holds = ", but the file holds " + std::to_string(bodyBytes) + " bytes after its header";
    // Without lists the size is known exactly, so spare bytes are refused as well as missing ones.
    if (binary && !lists && least != bodyBytes) {
        error = declares + std::to_string(least) + " bytes" + holds;
        return false;
    }
    if (least > bodyBytes) {
        error = declares + (binary ? "at least " + std::to_string(least) + " bytes" : std::to_string(least) + " values") + holds;
        return false;
    }
    return true;
}

}  // namespace XSI::host::mesh_file
