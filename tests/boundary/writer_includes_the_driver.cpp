// A section writer including the export driver above it: must not compile.
#include "export/driver/export_driver.h"
