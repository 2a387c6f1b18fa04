#pragma once
#include "../standin.h"
// The text of a host scene file in memory, followed by the few bytes that the JSON parser may
// read past its end.
#include <cstddef>
#include <string>
#include <string_view>

namespace XSI::host::scene_file {

// What the JSON parser may read past the end of the text.
constexpr size_t kTextPadding = 64;

class SceneText {
public:
    SceneText() = default;
    // Takes the text over (the padding is added to it, usually within its capacity).
    explicit SceneText(std::string text);

    // Reads a whole regular file, in pieces, looking at the cancel state between them. False,
    // with `error` ("cannot open the file: reason", "cannot read the file"), when it cannot.
    bool ReadFile(const std::string& path, std::string& error);

    // The text without its padding; the padding's bytes follow it in memory.
    std::string_view View() const { return std::string_view(bytes_.data(), size_); }

private:
    std::string bytes_;
    size_t size_ = 0;
};

}  // namespace XSI::host::scene_file
