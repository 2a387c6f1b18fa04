// Fuzzes the host scene-file loader: any input either loads or is refused with a message that
// names the file; nothing crashes, leaks or reads past its input.
#include <cstdlib>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const XSI::host::SceneLoadResult result = ostrake::fuzzing::LoadInput(data, size);
    if (!result.ok && result.error.rfind("fuzz.scene.json", 0) != 0) std::abort();  // every refusal names the file
    return 0;
}
