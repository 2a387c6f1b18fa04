// A stand-in for the console renderer: takes its options (-o FILE -r SEC -p N -c LIST -q -z
// SCENE), appends its arguments to "<program>.calls" as the stand-in scripts do, reads the film's
// size from the scene file, and writes the known images of stand_in_images.h to FILE: the first
// partial image, a second one half-written and then whole, and the final image, with a pause
// between them (stand_in_images.h names the variables that set them). Exits 0, or after the
// first image with the status that OSTRAKE_STAND_IN_EXIT gives. 64: a usage fault; 65: a scene
// file without a film.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfOutputFile.h>

#include "stand_in_images.h"

namespace {

using namespace ostrake::testing::stand_in;

void RecordCall(int argc, char** argv) {
    std::ofstream calls{std::string(argv[0]) + ".calls", std::ios::app};
    calls << "call " << argc - 1 << "\n";
    for (int i = 1; i < argc; ++i) calls << argv[i] << "\n";
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of the film's `<integer name="NAME" value="..."/>`.
std::optional<int> FilmInteger(const std::string& scene, const std::string& name) {
    const std::string key = "<integer name=\"" + name + "\" value=\"";
    const size_t at = scene.find(key);
    if (at == std::string::npos) return std::nullopt;
    return std::atoi(scene.c_str() + at + key.size());
}

void WriteImage(const std::string& path, int image, int width, int height) {
    std::vector<float> pixels(size_t(width) * height * 4);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 4; ++channel) {
                pixels[(size_t(row) * width + x) * 4 + channel] = PixelValue(image, channel, x, row, height).linear;
            }
        }
    }
    Imf::Header header(width, height);
    Imf::FrameBuffer buffer;
    const char* names[4] = {"R", "G", "B", "A"};
    for (int channel = 0; channel < 4; ++channel) {
        header.channels().insert(names[channel], Imf::Channel(Imf::FLOAT));
        buffer.insert(names[channel], Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(pixels.data() + channel),
                                                 4 * sizeof(float), 4 * sizeof(float) * width));
    }
    Imf::OutputFile file(path.c_str(), header);
    file.setFrameBuffer(buffer);
    file.writePixels(height);
}

// The image put in place whole, as a renderer that renames its file would.
void PlaceImage(const std::string& path, int image, int width, int height) {
    const std::string part = path + ".part";
    WriteImage(part, image, width, height);
    std::filesystem::rename(part, path);
}

// The first half of the image's bytes in the file itself, as a renderer caught writing.
void PlaceHalfImage(const std::string& path, int image, int width, int height) {
    const std::string part = path + ".part";
    WriteImage(part, image, width, height);
    const std::string bytes = ReadAll(part);
    std::filesystem::remove(part);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size() / 2));
}

int EnvironmentNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    RecordCall(argc, argv);
    std::string output, scene;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool takesValue = argument == "-o" || argument == "-r" || argument == "-p" || argument == "-c";
        if (takesValue && i + 1 < argc) {
            if (argument == "-o") output = argv[i + 1];
            ++i;
        } else if (argument != "-q" && argument != "-z") {
            scene = argument;
        }
    }
    if (output.empty() || scene.empty()) return 64;
    const std::string text = ReadAll(scene);
    const std::optional<int> width = FilmInteger(text, "width"), height = FilmInteger(text, "height");
    if (!width || !height || *width < 1 || *height < 1) return 65;
    std::printf("stand-in renderer: %dx%d to %s\n", *width, *height, output.c_str());
    std::fflush(stdout);

    const int pauseMilliseconds = EnvironmentNumber(kPauseVariable, 300);
    const auto pause = std::chrono::milliseconds(pauseMilliseconds);
    PlaceImage(output, 0, *width, *height);
    std::this_thread::sleep_for(pause);
    if (const int status = EnvironmentNumber(kExitVariable, 0)) {
        if (status < 0) raise(-status);
        return status;
    }
    PlaceHalfImage(output, 1, *width, *height);
    std::this_thread::sleep_for(pause);
    PlaceImage(output, 1, *width, *height);
    std::this_thread::sleep_for(std::chrono::milliseconds(EnvironmentNumber(kHoldVariable, pauseMilliseconds)));
    PlaceImage(output, kFinalImage, *width, *height);
    return 0;
}
