#pragma once

namespace ostrake {

// Writes the preview material into the preview file and, unless only exporting, renders it.
void RenderMaterialPreview(bool exportOnly);

}  // namespace ostrake
