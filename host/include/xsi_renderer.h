#pragma once
#include "xsi_arrays.h"
#include "xsi_siobject.h"

namespace XSI {

// What a renderer item can do for the host: render frames into the render view.
enum siRenderProcessType {
    siRenderProcessRender = 0,
};

// The kinds of property a renderer item declares: its options.
enum siRenderPropertyType {
    siRenderPropertyOptions = 0,
};

// The channels of an output image subtype.
enum siRenderChannelType {
    siRenderChannelColorType = 1,
    siRenderChannelGrayscaleType = 2,
};

// The bit depths of an output image subtype.
enum siImageBitDepth {
    siImageBitDepthInteger8 = 3,
    siImageBitDepthInteger16 = 4,
};

// A renderer item: what it declares when it is initialised, and the scene-data lock it takes
// while it reads the scene for a render.
class Renderer : public SIObject {
public:
    Renderer() = default;
    Renderer(const CRef& ref);

    CStatus PutProcessTypes(const CLongArray& types);
    CStatus AddProperty(siRenderPropertyType type, const CString& name);
    // An output image format with its file extensions; the subtypes added next belong to it.
    CStatus AddOutputImageFormat(const CString& name, const CString& extensions);
    CStatus AddOutputImageFormatSubType(siRenderChannelType channelType, const CString& name,
                                        siImageBitDepth bitDepth);
    // Keeps the scene from changing while the renderer reads it. The host may refuse (a status
    // other than OK); the renderer then must not read the scene.
    CStatus LockSceneData();
    CStatus UnlockSceneData();
};

}  // namespace XSI
