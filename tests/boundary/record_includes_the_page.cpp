// The settings record including the settings page, a folder above it: must not compile.
#include "settings/page/dispatch.h"
