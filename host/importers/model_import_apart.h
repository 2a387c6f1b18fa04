#pragma once
#include "../standin.h"
// The model importer run in a child process: a third-party reader that crashes, runs without end
// or takes all memory on a file ends the child, never the command.
#include <string>

#include "importers/model_import.h"

namespace XSI::host {

// ImportModel in a child process, whose scene comes back as host scene file text and is loaded
// as the active scene, with the import's messages, the model's path, the files its reader
// opened and its embedded images. A child that ends by a signal, or without a result, fails
// the import with the file and what became of the reader; a cancel from outside (Ctrl-C,
// SIGTERM) ends the child within a fraction of a second and sets `cancelled`. The child may
// take at most the machine's memory and 10 minutes of processor time.
ModelImportResult ImportModelApart(const std::string& path, const ModelImportOptions& options = {});

}  // namespace XSI::host
