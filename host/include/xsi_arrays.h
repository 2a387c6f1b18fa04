#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace XSI {

// The host's arrays of plain numbers. GetArray gives the values in one block, for readers
// that walk millions of them. A few values (a triangle's indices) are held in the array itself,
// so that the many small arrays of a mesh's triangles cost no allocation.
template <typename T>
class CNumberArray {
public:
    CNumberArray() = default;
    explicit CNumberArray(int count) { Resize(count); }

    int GetCount() const { return static_cast<int>(small_ ? count_ : items_.size()); }
    void Resize(int count) {
        const size_t size = count < 0 ? 0 : static_cast<size_t>(count);
        if (small_ && size <= kSmall) {
            for (size_t i = count_; i < size; ++i) inline_[i] = T();
            count_ = size;
            return;
        }
        ToItems();
        items_.resize(size);
    }
    void Add(T value) {
        if (small_ && count_ < kSmall) {
            inline_[count_++] = value;
            return;
        }
        ToItems();
        items_.push_back(value);
    }
    const T& operator[](int index) const { return GetArray()[index]; }
    T& operator[](int index) { return GetArray()[index]; }
    const T* GetArray() const { return small_ ? inline_ : items_.data(); }
    T* GetArray() { return small_ ? inline_ : items_.data(); }

    // The host fills arrays by taking over a vector.
    void Assign(std::vector<T> values) {
        items_ = std::move(values);
        small_ = false;
    }

private:
    static constexpr size_t kSmall = 4;

    void ToItems() {
        if (!small_) return;
        items_.assign(inline_, inline_ + count_);
        small_ = false;
    }

    bool small_ = true;
    size_t count_ = 0;
    T inline_[kSmall] = {};
    std::vector<T> items_;
};

using CDoubleArray = CNumberArray<double>;
using CFloatArray = CNumberArray<float>;
using CLongArray = CNumberArray<int32_t>;

}  // namespace XSI
