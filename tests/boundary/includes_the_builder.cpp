// Plug-in code reaching for the stand-in's scene builder: must not compile.
#include "builder/scene_builder.h"
