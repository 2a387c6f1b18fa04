#pragma once
#include "../standin.h"
// What a model import in a child process sends back to the command: the messages it logged, the
// scene as host scene file text and what that text does not hold (the model's own path, the
// files its reader opened, its embedded images), or why it failed. As bytes, over a pipe.
#include <string>
#include <string_view>
#include <vector>

#include "document/message_log.h"
#include "importers/model_import.h"

namespace XSI::host::import {

struct ExternalFile {
    std::string path;
    std::string kind;
};

struct ImportParcel {
    std::vector<LogEntry> messages;
    bool ok = false;
    std::string error;
    std::string sceneText;
    std::string sourcePath;
    std::vector<ExternalFile> externalFiles;
    std::vector<EmbeddedImage> embeddedImages;
};

std::string PackParcel(const ImportParcel& parcel);
// False for bytes that are not one whole parcel (a child that ended while sending).
bool UnpackParcel(std::string_view bytes, ImportParcel& parcel);

}  // namespace XSI::host::import
