#include "render/rendered_image.h"

#include <sys/stat.h>

#include <exception>
#include <vector>

#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>

namespace ostrake {
namespace {

constexpr const char* kChannels[4] = {"R", "G", "B", "A"};
// A channel the file lacks: no colour, and opaque.
constexpr double kMissingChannel[4] = {0.0, 0.0, 0.0, 1.0};

// The file's pixels as linear RGBA, row after row from the top; nothing for a file that is not
// a whole image of the frame's size.
std::optional<std::vector<float>> ReadLinearPixels(const std::string& path, uint32_t width, uint32_t height) {
    try {
        Imf::InputFile file(path.c_str());
        const Imath::Box2i window = file.header().dataWindow();
        if (int64_t(window.max.x) - window.min.x + 1 != width || int64_t(window.max.y) - window.min.y + 1 != height ||
            !file.isComplete()) {
            return std::nullopt;
        }
        std::vector<float> pixels(size_t(width) * height * 4);
        Imf::FrameBuffer buffer;
        for (int channel = 0; channel < 4; ++channel) {
            buffer.insert(kChannels[channel],
                          Imf::Slice::Make(Imf::FLOAT, pixels.data() + channel, window, 4 * sizeof(float),
                                           4 * sizeof(float) * width, 1, 1, kMissingChannel[channel]));
        }
        file.setFrameBuffer(buffer);
        file.readPixels(window.min.y, window.max.y);
        return pixels;
    } catch (const std::exception&) {
        // Still being written, or no image at all.
        return std::nullopt;
    }
}

}  // namespace

RenderedImageFile::RenderedImageFile(std::string path, uint32_t width, uint32_t height)
    : path_(std::move(path)), width_(width), height_(height) {}

std::optional<RenderedImageFile::Stamp> RenderedImageFile::CurrentStamp() const {
    struct stat status;
    if (::stat(path_.c_str(), &status) != 0) return std::nullopt;
    return Stamp{status.st_ino, status.st_size, int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

std::optional<DisplayImage> RenderedImageFile::ReadIfRewritten() {
    const std::optional<Stamp> stamp = CurrentStamp();
    if (!stamp || stamp == lastLook_) return std::nullopt;
    lastLook_ = stamp;
    std::optional<DisplayImage> image = Read();
    if (image) lastGiven_ = stamp;
    return image;
}

bool RenderedImageFile::StillAsGiven() const { return lastGiven_ && CurrentStamp() == lastGiven_; }

std::optional<DisplayImage> RenderedImageFile::Read() const {
    const std::optional<std::vector<float>> linear = ReadLinearPixels(path_, width_, height_);
    if (!linear) return std::nullopt;
    DisplayImage image{width_, height_, std::vector<uint32_t>(size_t(width_) * height_)};
    for (uint32_t row = 0; row < height_; ++row) {
        // The file's rows run from the top, the frame's from the bottom.
        const float* from = linear->data() + size_t(height_ - 1 - row) * width_ * 4;
        uint32_t* to = image.pixels.data() + size_t(row) * width_;
        for (uint32_t x = 0; x < width_; ++x, from += 4) to[x] = PackDisplayColor(from[0], from[1], from[2], from[3]);
    }
    return image;
}

}  // namespace ostrake
