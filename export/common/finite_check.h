#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "xsi_math.h"

// A number that is not finite ("inf", "nan") makes the renderer refuse the scene or draw noise.
// Every number that becomes scene text through the scene-text helpers is counted in the current
// export when it is not finite; a writer builds the text of one object inside a FiniteCheck and
// leaves the object out when the check saw such a number. A message logged inside a check that
// formats a number counts too, so writers log numbers before the check begins.
namespace ostrake {

// Counts one number that is not finite in the current export (outside an export, where no check
// can be open, it is not counted). The scene-text helpers call it for every one they format; a
// writer calls it for a value it writes as the host's own text.
void CountNonFiniteNumber();

// A check of the current export's numbers.
class FiniteCheck {
public:
    FiniteCheck();
    // No number that is not finite was counted since the check began.
    bool Passed() const;

private:
    const std::atomic<uint64_t>& count_;
    uint64_t start_;
};

// Whether every value of a geometry record is finite.
bool AllFinite(std::span<const double> values);
bool AllFinite(std::span<const float> values);
bool IsFinite(const XSI::MATH::CVector3& vector);

// The error for an object that a value not finite leaves out, at severity 2: "<kind> <name>
// <consequence>: a value of its transformation, geometry or parameters is not finite".
void ReportNotFinite(std::string_view kind, std::string_view name, std::string_view consequence = "is left out");

}  // namespace ostrake
