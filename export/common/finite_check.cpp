/*
 * Detects infinities and NaNs in two ways: by testing given values directly, and by comparing the
 * export's running count of such numbers before and after a piece of work.
 */
#include "export/common/finite_check.h"

#include <algorithm>
#include <cmath>

#include "export/common/export_in_progress.h"
#include "plugin/state/messages.h"

namespace ostrake {
namespace {

template <typename Number>
bool AllFiniteValues(std::span<const Number> values) {
    return std::all_of(values.begin(), values.end(), [](Number value) { return std::isfinite(value); });
}

}  // namespace

void CountNonFiniteNumber() {
    if (ExportUnderWay()) ++CurrentExport().nonFiniteNumbers;
}

// Needs a current export, whose counter it refers to. The counter is never reset here, so checks
// can nest: each compares with its own starting value.
FiniteCheck::FiniteCheck() : count_(CurrentExport().nonFiniteNumbers), start_(count_) {}

bool FiniteCheck::Passed() const { return count_ == start_; }

bool AllFinite(std::span<const double> values) { return AllFiniteValues(values); }
bool AllFinite(std::span<const float> values) { return AllFiniteValues(values); }

bool IsFinite(const XSI::MATH::CVector3& vector) {
    return std::isfinite(vector.GetX()) && std::isfinite(vector.GetY()) && std::isfinite(vector.GetZ());
}

void ReportNotFinite(std::string_view kind, std::string_view name, std::string_view consequence) {
    Log(std::string(kind) + " " + std::string(name) + " " + std::string(consequence) +
            ": a value of its transformation, geometry or parameters is not finite",
        XSI::siErrorMsg);
}

}  // namespace ostrake
