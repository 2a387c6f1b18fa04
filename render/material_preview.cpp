#include "render/material_preview.h"

namespace ostrake {

// The material preview arrives with the rendering change; until then it does nothing.
void RenderMaterialPreview(bool /*exportOnly*/) {}

}  // namespace ostrake
