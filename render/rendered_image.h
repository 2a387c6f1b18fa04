#pragma once
#include <optional>
#include <string>

#include <sys/types.h>

#include "render/image_fragment.h"

namespace ostrake {

// The image file that the console renderer writes and rewrites while it renders (OpenEXR), as
// the render view shows it. A file that cannot be read whole (one the renderer is still
// writing), or whose size is not the frame's, is no image.
class RenderedImageFile {
public:
    RenderedImageFile(std::string path, uint32_t width, uint32_t height);

    // The image when the file was rewritten since the last look; a file that could not be read
    // is looked at again only once it is rewritten.
    std::optional<DisplayImage> ReadIfRewritten();
    // The image as the file holds it now.
    std::optional<DisplayImage> Read() const;
    // Whether the file is still the one whose image ReadIfRewritten gave last.
    bool StillAsGiven() const;

    const std::string& Path() const { return path_; }

private:
    // What tells one writing of the file from another.
    struct Stamp {
        ino_t inode = 0;
        off_t size = -1;
        int64_t modified = 0;  // nanoseconds
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    std::optional<Stamp> CurrentStamp() const;

    std::string path_;
    uint32_t width_, height_;
    std::optional<Stamp> lastLook_;
    std::optional<Stamp> lastGiven_;
};

}  // namespace ostrake
