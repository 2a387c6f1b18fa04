#pragma once
#include "../standin.h"
// Parameter values of a host scene file: constants, colours and animated numbers.
#include <string>

#include "builder/scene_builder.h"
#include "scene_files/scene_json.h"

namespace XSI::host::scene_file {

// A number, or {"keys": [[frame, value], ...]} with frames ascending (transform components).
TimedNumber ReadTimedNumber(const JsonAt& at);

// Sets every member of a "params" object as a parameter of `owner`. A parameter that the owner
// already has (one the host gives its object type) keeps its type and the value must convert to
// it; a new one takes its type from the JSON value: true/false a boolean, an integer literal a
// 32-bit integer, any other number a double, a string a string, {"color": [...]} a colour
// parameter. An animation takes the type its key values would have, so integer or boolean keys
// step and real ones interpolate.
void ReadParameters(SceneBuilder& builder, ObjectId owner, const JsonAt& params);
void ReadParameter(SceneBuilder& builder, ObjectId owner, const std::string& name, const JsonAt& value);

// The saved values of a property that its plug-in has defined: each must name a parameter of the
// definition and convert to its type. The definition's defaults, ranges and flags stay.
void ReadSavedValues(SceneBuilder& builder, ObjectId property, const std::string& propertyType,
                     const JsonAt& params);

}  // namespace XSI::host::scene_file
