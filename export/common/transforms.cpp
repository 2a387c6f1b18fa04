/*
 * Writes an object's global transformation, taken at the run state's export time, as scene text.
 * ToWorldText wraps either a single matrix or separate scale, rotate and translate lines in one
 * element, as the settings choose. The export time must be set before the overloads that take an
 * object are called.
 */
#include "export/common/transforms.h"

#include <numbers>

#include "export/common/scene_text.h"
#include "plugin/state/run_state.h"
#include "settings/record/export_settings.h"

namespace ostrake {
namespace {

// One level deeper than the single tab of the enclosing element in ToWorldText.
constexpr const char* kIndent = "\t\t";

}  // namespace

XSI::MATH::CTransformation GlobalTransformation(const XSI::X3DObject& object) {
    return object.GetKinematics().GetGlobal().GetTransform(State().exportTime);
}

XSI::MATH::CVector3 PointAlongLocalMinusZ(const XSI::MATH::CTransformation& global) {
    const XSI::MATH::CVector3 origin = global.GetTranslation();
    XSI::MATH::CVector3 ahead;
    // Subtracting the origin leaves a direction that still carries the scale; normalizing removes
    // it, so the point lies one unit away. With origin (1, 2, 3), no rotation and scale 2, (1, 2,
    // 1) becomes (0, 0, -2), then (0, 0, -1), and the result is (1, 2, 2).
    ahead.MulByTransformation(XSI::MATH::CVector3(0, 0, -1), global).SubInPlace(origin);
    if (!ahead.NormalizeInPlace().Succeeded()) ahead.Set(0, 0, -1);
    return ahead.AddInPlace(origin);
}

std::string MatrixTransformText(const XSI::X3DObject& object) {
    return MatrixTransformText(GlobalTransformation(object));
}

std::string TrsTransformText(const XSI::X3DObject& object) { return TrsTransformText(GlobalTransformation(object)); }

std::string MatrixTransformText(const XSI::MATH::CTransformation& transformation) {
    const XSI::MATH::CMatrix4& matrix = transformation.GetMatrix4();
    std::string values;
    // The column is the outer loop, so the matrix is written transposed: the host keeps
    // translation in row 3, and its values come out fourth, eighth and twelfth.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            if (!values.empty()) values += ' ';
            AppendNumber(values, matrix.GetValue(row, column));
        }
    }
    std::string line;
    text::Element(line, kIndent, "matrix").Attr("value", values).Empty();
    return line;
}

std::string TrsTransformText(const XSI::MATH::CTransformation& transformation) {
    std::string lines;
    const double sx = transformation.GetSclX(), sy = transformation.GetSclY(), sz = transformation.GetSclZ();
    // One factor other than 1 writes all three; a unit scale writes no line.
    if (sx != 1.0 || sy != 1.0 || sz != 1.0) {
        text::Element(lines, kIndent, "scale").Attr("x", sx).Attr("y", sy).Attr("z", sz).Empty();
    }
    XSI::MATH::CVector3 axis;
    const double angle = transformation.GetRotationAxisAngle(axis);
    // Without a rotation the axis carries no meaning, so the line is left out. The host's angle is
    // in radians: pi / 2 is written as 90.
    if (angle != 0.0) {
        text::Element(lines, kIndent, "rotate")
            .Attr("x", axis.GetX())
            .Attr("y", axis.GetY())
            .Attr("z", axis.GetZ())
            .Attr("angle", angle * 180 / std::numbers::pi)
            .Empty();
    }
    // Written even for a zero position, so the enclosing element is not left empty.
    text::Element(lines, kIndent, "translate")
        .Attr("x", transformation.GetPosX())
        .Attr("y", transformation.GetPosY())
        .Attr("z", transformation.GetPosZ())
        .Empty();
    return lines;
}

std::string ToWorldText(const XSI::MATH::CTransformation& transformation) {
    std::string out;
    text::Element(out, "\t", "transform").Attr("name", "toWorld").Open();
    out += Settings().use_hidden_surf ? TrsTransformText(transformation) : MatrixTransformText(transformation);
    text::EndTag(out, "\t", "transform");
    return out;
}

}  // namespace ostrake
