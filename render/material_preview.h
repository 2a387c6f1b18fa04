#pragma once

namespace ostrake {

// Writes the material named by `bmatPreview`, alone and under the id "Preview", into the
// preview file: the add-on folder's Velorin/resources/preview.xml, or `bmatPreviewExport`
// when only exporting and that is set. Unless only exporting, starts the renderer's GUI on the
// preview scene beside it (Velorin/resources/matpreview.xml), which takes its material from
// the preview file. The export's scene file and state stay as they are.
void RenderMaterialPreview(bool exportOnly);

}  // namespace ostrake
