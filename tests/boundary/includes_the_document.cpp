// Plug-in code reaching for the stand-in's in-memory document by a relative path: must not compile.
#include "../../host/document/document.h"
