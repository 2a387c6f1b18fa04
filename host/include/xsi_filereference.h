#pragma once
#include "xsi_siobject.h"

namespace XSI {

// A file that the scene reads from outside itself (a referenced model, a mesh file, an image),
// as the scene's external files list it.
class FileReference : public SIObject {
public:
    FileReference() = default;
    FileReference(const CRef& ref);

    // The file's full path, as the host found it.
    CString GetResolvedPath() const;
    // The kind of file: "Models", "Mesh", "Pictures", ...
    CString GetFileType() const;
};

}  // namespace XSI
