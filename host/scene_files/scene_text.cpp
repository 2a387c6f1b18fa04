/*
 * Holds a scene's text in one string with kTextPadding bytes behind it; size_ marks where the text
 * ends. The constructor and ReadFile both set up the two together.
 */
#include "scene_files/scene_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "scene_files/load_cancel.h"

namespace XSI::host::scene_file {
namespace {

// A piece of a file read between two looks at the cancel state.
constexpr size_t kReadPiece = size_t(32) << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// bytes_ is declared before size_, so size_ is taken from the moved text, and before the padding
// is appended.
SceneText::SceneText(std::string text) : bytes_(std::move(text)), size_(bytes_.size()) {
    bytes_.append(kTextPadding, '\0');
}

bool SceneText::ReadFile(const std::string& path, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        error = "cannot read the file";
        return false;
    }
    size_ = static_cast<size_t>(size);
    // Text and padding are allocated at once, so the buffer does not move while it is filled.
    bytes_.resize(size_ + kTextPadding);
    for (size_t done = 0; done < size_;) {
        // A cancel leaves by an exception, and the unique_ptr closes the file. A file of 70 MiB is
        // read as 32, 32 and 6 MiB, with a look before each.
        ThrowIfCancelled();
        const size_t piece = std::min(kReadPiece, size_ - done);
        const size_t got = std::fread(bytes_.data() + done, 1, piece, file.get());
        if (got != piece) {
            error = "cannot read the file";
            return false;
        }
        done += got;
    }
    return true;
}

}  // namespace XSI::host::scene_file
