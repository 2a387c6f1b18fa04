#pragma once
#include "../standin.h"
// Numbers and names as model files give them, made into the host's.
#include <string>
#include <string_view>

namespace XSI::host::import {

// A single-precision number of a file as the double of its shortest decimal text, so that 0.1f
// becomes 0.1 and not 0.100000001490116.
double FileNumber(float value);
// The same without FileNumber's cache of recent conversions, for arrays of numbers that seldom
// repeat (the cache then costs more than it saves).
double ShortestTextNumber(float value);

// A name as the host keeps it, in UTF-8: UTF-8 text as it is; any other bytes are taken as
// Latin-1 (ISO 8859-1, what older tools write) and converted.
std::string HostName(std::string_view bytes);

}  // namespace XSI::host::import
