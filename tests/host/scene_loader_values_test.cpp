// Parameter types and animated values of loaded scenes.
#include <gtest/gtest.h>

#include <ostream>

#include "loaded_scene.h"
#include "xsi_kinematics.h"
#include "xsi_parameter.h"

namespace ostrake::testing {
namespace {

using XSI::CValue;

// This is a marker passed in place of a frame number, not a frame itself. For kAnimatedScene it
// has to read the same as frame 7.
constexpr double kCurrent = XSI::kCurrentTimeMarker;

// Linear reals, stepping integers and booleans, on host-typed and new parameters, a property
// and a transform component. The current frame is 7.
const char* const kAnimatedScene = R"({
  "hostScene": 1,
  "playControl": { "in": 1, "out": 20, "current": 7 },
  "root": { "children": [
    { "name": "cam", "type": "camera",
      "params": { "fov": { "keys": [[1, 30], [11, 50]] }, "proj": { "keys": [[1, 0], [10, 1]] } },
      "transform": { "translation": [{ "keys": [[1, 0], [5, 10]] }, 0, { "keys": [[3, -2]] }] } },
    { "name": "fur", "type": "hair",
      "params": { "Segments": { "keys": [[2, 3], [8, 9]] }, "InstanceEnabled": { "keys": [[1, false], [4, true]] } } },
    { "name": "box", "type": "null",
      "visibility": { "rendvis": { "keys": [[1, true], [6, false]] } },
      "params": { "weight": { "keys": [[0, 1.5], [10, 3.5]] }, "count": { "keys": [[0, 1], [10, 5]] },
                  "mixed": { "keys": [[0, 1], [10, 2.5]] }, "flag": { "keys": [[0, true], [5, false]] } } },
    { "name": "lit", "type": "light",
      "shaders": [ { "name": "glow", "progId": "Softimage.soft_light.1.0",
                     "params": { "color": { "color": [{ "keys": [[0, 0], [10, 1]] }, 0.5, 0.25] } } } ] }
  ] }
})";

// One row is one read of kAnimatedScene. The expected value is a double for each type, so integers
// are compared after conversion and booleans as 0 or 1.
struct AnimatedRead {
    const char* object;
    const char* property;  // "" for the object's own parameter
    const char* parameter;
    double frame;
    double expected;
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing row, so it has to stay in the same namespace as the struct.
void PrintTo(const AnimatedRead& read, std::ostream* out) {
    *out << read.object << "." << (*read.property ? std::string(read.property) + "." : "") << read.parameter << " at ";
    // The marker is compared exactly, which works because the rows pass the constant through
    // unchanged.
    if (read.frame == kCurrent) *out << "the current frame";
    else *out << read.frame;
}

class host_scene_animation : public ::testing::TestWithParam<AnimatedRead> {};

TEST_P(host_scene_animation, ReadsAtTheFrame) {
    const AnimatedRead& read = GetParam();
    // The scene is loaded anew for each row, so no read can depend on an earlier one.
    XSI::CRef root = LoadText(kAnimatedScene);
    XSI::X3DObject object = Object(root, read.object);
    // The object is the default owner of the parameter. A row with a property name switches to
    // that property, and the assertion below catches a misspelt name before a value is read.
    XSI::ProjectItem owner = object;
    if (*read.property) owner = XSI::ProjectItem(object.GetProperties().GetItem(read.property));
    ASSERT_TRUE(owner.GetParameter(read.parameter).IsValid());
    EXPECT_DOUBLE_EQ(static_cast<double>(owner.GetParameterValue(read.parameter, read.frame)), read.expected);
}

// Worked values: "fov" runs from 30 at frame 1 to 50 at frame 11, so frame 6 gives 30 + 20 * 5/10
// = 40 and the current frame 7 gives 42. "Segments" read at frame 1 lies before its first key at 2
// and holds 3. "mixed" has keys 1 and 2.5; the one real key makes the whole parameter real, so
// frame 5 gives 1.75 instead of stepping. "viewvis" has no value in the file and stays on although
// "rendvis" is animated.
INSTANTIATE_TEST_SUITE_P(
    Keys, host_scene_animation,
    ::testing::Values(
        // A real interpolates linearly and holds the nearest key outside them.
        AnimatedRead{"cam", "", "fov", 0, 30}, AnimatedRead{"cam", "", "fov", 6, 40},
        AnimatedRead{"cam", "", "fov", 11, 50}, AnimatedRead{"cam", "", "fov", 30, 50},
        AnimatedRead{"cam", "", "fov", kCurrent, 42},
        // Integers step: the key at or before the frame.
        AnimatedRead{"cam", "", "proj", 9.9, 0}, AnimatedRead{"cam", "", "proj", 10, 1},
        AnimatedRead{"fur", "", "Segments", 1, 3}, AnimatedRead{"fur", "", "Segments", 7.5, 3},
        AnimatedRead{"fur", "", "Segments", 8, 9}, AnimatedRead{"fur", "", "Segments", kCurrent, 3},
        // Booleans step too.
        AnimatedRead{"fur", "", "InstanceEnabled", 3.5, 0}, AnimatedRead{"fur", "", "InstanceEnabled", 4, 1},
        AnimatedRead{"box", "Visibility", "rendvis", 5.9, 1}, AnimatedRead{"box", "Visibility", "rendvis", 6, 0},
        AnimatedRead{"box", "Visibility", "rendvis", kCurrent, 0},
        AnimatedRead{"box", "Visibility", "viewvis", kCurrent, 1},
        // New parameters: real keys interpolate, integer keys step, booleans step.
        AnimatedRead{"box", "", "weight", 5, 2.5}, AnimatedRead{"box", "", "mixed", 5, 1.75},
        AnimatedRead{"box", "", "count", 9.9, 1}, AnimatedRead{"box", "", "count", 10, 5},
        AnimatedRead{"box", "", "flag", 4, 1}, AnimatedRead{"box", "", "flag", kCurrent, 0}));

// The X keys go from 0 at frame 1 to 10 at frame 5. Frame 3 is halfway and gives 5, frame 0 holds
// the first key, and the current frame 7 lies past the last key and holds 10.
TEST(host_scene_animated_transform, ComponentsInterpolateAndTheMarkerReadsAtTheCurrentFrame) {
    XSI::CRef root = LoadText(kAnimatedScene);
    XSI::KinematicState local = Object(root, "cam").GetKinematics().GetLocal();
    EXPECT_DOUBLE_EQ(local.GetTransform(3).GetPosX(), 5.0);
    EXPECT_DOUBLE_EQ(local.GetTransform(0).GetPosX(), 0.0);
    EXPECT_DOUBLE_EQ(local.GetTransform(kCurrent).GetPosX(), 10.0);
    EXPECT_DOUBLE_EQ(local.GetTransform(kCurrent).GetPosZ(), -2.0);  // a single key holds everywhere
}

TEST(host_scene_animated_colour, ComponentsAnimateOneByOne) {
    XSI::CRef root = LoadText(kAnimatedScene);
    const XSI::host::Node& light = NodeOf(Object(root, "lit").GetRef());
    // A node lists its shaders by id, which becomes a usable reference only together with the id
    // of the document it belongs to.
    XSI::ProjectItem shader(XSI::CRef(root.DocumentId(), light.shaders.at(0)));
    // The colour parameter is wrapped as an item of its own because its channels are read as
    // parameters beneath it.
    XSI::ProjectItem colour(shader.GetParameter("color").GetRef());
    EXPECT_FLOAT_EQ(static_cast<float>(colour.GetParameterValue("red", 2.5)), 0.25f);
    // Red rises from 0 to 1 over ten frames, so frame 7 gives 0.7. The comparison is in float,
    // since 0.7 has different nearest values in float and double. Green stays fixed beside it, and
    // alpha, which the file leaves out, reads 1.
    EXPECT_FLOAT_EQ(static_cast<float>(colour.GetParameterValue("red", kCurrent)), 0.7f);
    EXPECT_FLOAT_EQ(static_cast<float>(colour.GetParameterValue("green", 2.5)), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(colour.GetParameterValue("alpha", 2.5)), 1.0f);
}

// The json text is pasted into the scene unchanged, so a string value has to bring its own quotes.
struct TypedValue {
    const char* type;   // the object's type
    const char* name;   // the parameter
    const char* json;   // its value in the file
    CValue::DataType expectedType;
    double expected;
};

void PrintTo(const TypedValue& value, std::ostream* out) {
    *out << value.type << " " << value.name << ": " << value.json;
}

class host_scene_parameter_types : public ::testing::TestWithParam<TypedValue> {};

TEST_P(host_scene_parameter_types, TakesTheHostsTypeOrTheJsonType) {
    const TypedValue& value = GetParam();
    // For type "null", name "p" and json "3", the pasted part reads "type": "null", "params":
    // {"p": 3}. The type and name are quoted by the surrounding pieces, the value is not.
    XSI::CRef root = LoadText(std::string(R"({"hostScene": 1, "root": {"children": [{"name": "it", "type": ")") +
                              value.type + R"(", "params": {")" + value.name + R"(": )" + value.json + "}}]}}");
    XSI::Parameter parameter = Object(root, "it").GetParameter(value.name);
    ASSERT_TRUE(parameter.IsValid());
    EXPECT_EQ(parameter.GetValueType(), value.expectedType);
    // Reading as double lets one check serve all types; the string "7" converts to 7.
    EXPECT_DOUBLE_EQ(static_cast<double>(parameter.GetValue()), value.expected);
}

// A host type wins over the JSON form: "proj" given as 0.0 stays an integer, and "LightArea" given
// as 1 becomes a boolean. For a new parameter the spelling decides, so 3 is an integer and 3.0 a
// double. With keys, all values count: 1 and 2 give an integer, 1 and 2.5 a double.
INSTANTIATE_TEST_SUITE_P(
    Types, host_scene_parameter_types,
    ::testing::Values(
        // Parameters that the host gives the type keep their type.
        TypedValue{"camera", "fov", "40", CValue::siDouble, 40}, TypedValue{"camera", "proj", "0.0", CValue::siInt4, 0},
        TypedValue{"light", "LightArea", "1", CValue::siBool, 1}, TypedValue{"light", "LightArea", "true", CValue::siBool, 1},
        TypedValue{"hair", "TotalHairs", "250", CValue::siInt4, 250},
        // New parameters take the type of their JSON value.
        TypedValue{"null", "p", "3", CValue::siInt4, 3}, TypedValue{"null", "p", "3.0", CValue::siDouble, 3},
        TypedValue{"null", "p", "-2.5", CValue::siDouble, -2.5}, TypedValue{"null", "p", "false", CValue::siBool, 0},
        TypedValue{"null", "p", "\"7\"", CValue::siString, 7},
        // Read at the default current frame, 1.
        TypedValue{"null", "p", R"({"keys": [[0, 1], [1, 2]]})", CValue::siInt4, 2},
        TypedValue{"null", "p", R"({"keys": [[0, 1], [1, 2.5]]})", CValue::siDouble, 2.5},
        TypedValue{"null", "p", R"({"keys": [[0, true]]})", CValue::siBool, 1}));

}  // namespace
}  // namespace ostrake::testing
