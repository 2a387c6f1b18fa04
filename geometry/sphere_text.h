#pragma once
#include "geometry/body_writer.h"

namespace ostrake {

// The start of a sphere shape of the hair and point-cloud sections, within one line of `out`
// that begins at `at`: an empty line, the shape's start tag and its centre. Returns the end.
inline char* PutSphereStart(BodyWriter& out, char* at, double x, double y, double z) {
    at = Put(at, "\n<shape type=\"sphere\">\n\t<point name=\"center\" x=\"");
    at = out.Number(at, x);
    at = Put(at, "\" y=\"");
    at = out.Number(at, y);
    at = Put(at, "\" z=\"");
    at = out.Number(at, z);
    return Put(at, "\"/>\n");
}

}  // namespace ostrake
