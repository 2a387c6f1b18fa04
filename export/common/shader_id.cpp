/*
 * Reduces a shader's ProgID to the one field that identifies the shader.
 */
#include "export/common/shader_id.h"

namespace ostrake {

XSI::CString ShaderId(const XSI::Shader& shader) {
    const XSI::CStringArray fields = shader.GetProgID().Split(".");
    return fields.GetCount() > 1 ? fields[1] : XSI::CString();
}

}  // namespace ostrake
