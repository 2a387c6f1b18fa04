#include "export/common/finite_check.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "plugin/state/messages.h"

namespace ostrake {
namespace {

// Counted from any thread that formats scene text.
std::atomic<uint64_t>& NonFiniteNumbers() {
    static std::atomic<uint64_t> count{0};
    return count;
}

template <typename Number>
bool AllFiniteValues(std::span<const Number> values) {
    return std::all_of(values.begin(), values.end(), [](Number value) { return std::isfinite(value); });
}

}  // namespace

void CountNonFiniteNumber() { ++NonFiniteNumbers(); }

FiniteCheck::FiniteCheck() : start_(NonFiniteNumbers()) {}

bool FiniteCheck::Passed() const { return NonFiniteNumbers() == start_; }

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
