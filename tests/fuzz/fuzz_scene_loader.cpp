// Fuzzes the host scene-file loader: any input either loads or is refused with a message that
// names the file; nothing crashes, leaks or reads past its input. The loader's parser takes what
// the JSON grammar takes: a syntax error it reports is one that nlohmann's parser finds too, and
// a text that nlohmann's parser refuses never loads. (nlohmann's parser ends a text at its first
// NUL byte, which the loader refuses as a fault: such texts are not compared.)
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const XSI::host::SceneLoadResult result = ostrake::fuzzing::LoadInput(data, size);
    if (!result.ok && result.error.rfind("fuzz.scene.json", 0) != 0) std::abort();  // every refusal names the file
    if (std::memchr(data, 0, size)) return 0;
    const bool grammatical = nlohmann::json::accept(data, data + size);
    if (result.error.rfind("fuzz.scene.json: line ", 0) == 0 && grammatical) std::abort();
    if (result.ok && !grammatical) std::abort();
    return 0;
}
