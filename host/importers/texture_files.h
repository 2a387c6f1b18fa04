#pragma once
#include "../standin.h"
#include <string>

#include "importers/import_context.h"

namespace XSI::host::import {

// The image path that a material's texture reference stands for. An image the model holds in
// itself becomes one of the context's embedded images (once, however many materials use it) and
// its name is returned. A file is looked for as written ("\" taken as "/", a relative path from
// the model's folder), then by its file name alone beside the model, then by that name in any
// case; a file found nowhere keeps the first form, with a warning.
std::string TexturePath(ImportContext& context, const std::string& reference, const std::string& materialName);

}  // namespace XSI::host::import
