/*
 * Makes a uniquely named folder on construction and deletes it with its contents on destruction;
 * after a failure path_ stays empty, so nothing is deleted.
 */
#include "render/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ostrake {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code fault;
    std::filesystem::path base = std::filesystem::temp_directory_path(fault);
    if (fault) base = "/tmp";
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data())) {
        path_ = pattern;
    } else {
        error_ = pattern + ": " + std::strerror(errno);
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace ostrake
