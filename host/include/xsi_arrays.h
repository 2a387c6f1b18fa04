#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace XSI {

// The host's arrays of plain numbers. GetArray gives the values in one block, for readers
// that walk millions of them.
template <typename T>
class CNumberArray {
public:
    CNumberArray() = default;
    explicit CNumberArray(int count) : items_(static_cast<size_t>(count < 0 ? 0 : count)) {}

    int GetCount() const { return static_cast<int>(items_.size()); }
    void Resize(int count) { items_.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    void Add(T value) { items_.push_back(value); }
    const T& operator[](int index) const { return items_[static_cast<size_t>(index)]; }
    T& operator[](int index) { return items_[static_cast<size_t>(index)]; }
    const T* GetArray() const { return items_.data(); }
    T* GetArray() { return items_.data(); }

    // The host fills arrays by taking over a vector.
    void Assign(std::vector<T> values) { items_ = std::move(values); }

private:
    std::vector<T> items_;
};

using CDoubleArray = CNumberArray<double>;
using CFloatArray = CNumberArray<float>;
using CLongArray = CNumberArray<int32_t>;

}  // namespace XSI
