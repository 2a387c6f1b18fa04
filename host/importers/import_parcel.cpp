/*
 * Packs an import's result into one byte string and restores it. PackParcel and UnpackParcel must
 * handle the same fields in the same order, because the bytes carry no tags or version. Numbers
 * take eight bytes, texts follow their length, and lists follow their count.
 */
#include "importers/import_parcel.h"

#include <cstdint>
#include <cstring>

namespace XSI::host::import {
namespace {

// Bytes go out in the machine's own order, so both ends must share it.
void PutNumber(std::string& out, uint64_t value) { out.append(reinterpret_cast<const char*>(&value), sizeof value); }

// "abc" takes 11 bytes: eight for the length, three for the text. The length lets a text hold zero
// bytes.
void PutText(std::string& out, std::string_view text) {
    PutNumber(out, text.size());
    out.append(text);
}

// Reads the parcel's fields in order; once a field runs past the end every later read fails.
class ParcelReader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit ParcelReader(std::string_view bytes) : bytes_(bytes) {}

    bool Number(uint64_t& value) {
        if (bytes_.size() < sizeof value) return false;
        std::memcpy(&value, bytes_.data(), sizeof value);
        bytes_.remove_prefix(sizeof value);
        return true;
    }
    bool Text(std::string& text) {
        uint64_t size = 0;
        // The size is checked before use, as remove_prefix past the end is undefined. A failed
        // Text has already consumed its length, so the caller must stop at the first false.
        if (!Number(size) || size > bytes_.size()) return false;
        text.assign(bytes_.substr(0, size));
        bytes_.remove_prefix(size);
        return true;
    }
    // A count of items of at least `smallest` bytes each that the rest can hold.
    bool Count(uint64_t& count, size_t smallest) { return Number(count) && count <= bytes_.size() / smallest; }
    bool AtEnd() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

}  // namespace

std::string PackParcel(const ImportParcel& parcel) {
    std::string out;
    PutNumber(out, parcel.messages.size());
    for (const LogEntry& entry : parcel.messages) {
        PutNumber(out, static_cast<uint64_t>(entry.severity));
        PutText(out, entry.text);
    }
    PutNumber(out, parcel.ok ? 1 : 0);
    PutText(out, parcel.error);
    PutText(out, parcel.sceneText);
    PutText(out, parcel.sourcePath);
    PutNumber(out, parcel.externalFiles.size());
    for (const ExternalFile& file : parcel.externalFiles) {
        PutText(out, file.path);
        PutText(out, file.kind);
    }
    PutNumber(out, parcel.embeddedImages.size());
    for (const EmbeddedImage& image : parcel.embeddedImages) {
        PutText(out, image.name);
        PutText(out, image.bytes);
    }
    return out;
}

// On false the parcel may be partly filled and must not be used.
bool UnpackParcel(std::string_view bytes, ImportParcel& parcel) {
    ParcelReader in(bytes);
    uint64_t count = 0, value = 0;
    // A message takes at least 16 bytes, a severity and the length of an empty text, so 40
    // remaining bytes allow a count of 2 at most. The check comes before resize, so a damaged
    // count cannot demand a huge allocation.
    if (!in.Count(count, 16)) return false;
    parcel.messages.resize(count);
    for (LogEntry& entry : parcel.messages) {
        if (!in.Number(value) || !in.Text(entry.text)) return false;
        entry.severity = static_cast<int>(value);
    }
    if (!in.Number(value) || !in.Text(parcel.error) || !in.Text(parcel.sceneText) || !in.Text(parcel.sourcePath)) {
        return false;
    }
    // Still the ok flag: Text reads its lengths into a variable of its own.
    parcel.ok = value == 1;
    if (!in.Count(count, 16)) return false;
    parcel.externalFiles.resize(count);
    for (ExternalFile& file : parcel.externalFiles) {
        if (!in.Text(file.path) || !in.Text(file.kind)) return false;
    }
    if (!in.Count(count, 16)) return false;
    parcel.embeddedImages.resize(count);
    for (EmbeddedImage& image : parcel.embeddedImages) {
        if (!in.Text(image.name) || !in.Text(image.bytes)) return false;
    }
    // Leftover bytes also mean that this is not one whole parcel.
    return in.AtEnd();
}

}  // namespace XSI::host::import
