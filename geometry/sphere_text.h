#pragma once
#include "geometry/body_writer.h"

namespace ostrake {

// The start of a sphere shape of the hair and point-cloud sections, within a line that begins
// at `at`: an empty line, the shape's start tag and its centre. Returns the end. Centres seldom
// repeat, so they are formatted afresh rather than looked up among recent numbers.
inline char* PutSphereStart(char* at, double x, double y, double z) {
    at = Put(at, "\n<shape type=\"sphere\">\n\t<point name=\"center\" x=\"");
    at = FormatNumber(at, at + kMaxNumberText, x);
    at = Put(at, "\" y=\"");
    at = FormatNumber(at, at + kMaxNumberText, y);
    at = Put(at, "\" z=\"");
    at = FormatNumber(at, at + kMaxNumberText, z);
    return Put(at, "\"/>\n");
}

}  // namespace ostrake
