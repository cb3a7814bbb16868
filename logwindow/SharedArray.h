#pragma once
// Values the chart reads and never changes, held by whoever has them: a vector of its own, or a
// part of another object (a loaded log's times and curves) kept alive by a shared owner, so that a
// million rows are drawn without a copy. Copying a SharedArray copies the view, not the values.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <utility>
#include <vector>

template <typename T> class SharedArray {
public:
    SharedArray() = default;
    // Values of its own.
    SharedArray(std::vector<T> values) // NOLINT(google-explicit-constructor): as a vector reads
        : SharedArray(std::make_shared<const std::vector<T>>(std::move(values))) {}
    SharedArray(std::initializer_list<T> values) : SharedArray(std::vector<T>(values)) {}
    // Values that `owner` holds and keeps unchanged while it lives.
    SharedArray(std::shared_ptr<const void> owner, std::span<const T> values)
        : owner_(std::move(owner)), values_(values) {}

    std::size_t size() const { return values_.size(); }
    bool empty() const { return values_.empty(); }
    const T& operator[](std::size_t index) const { return values_[index]; }
    const T& front() const { return values_.front(); }
    const T& back() const { return values_.back(); }
    const T* data() const { return values_.data(); }
    const T* begin() const { return values_.data(); }
    const T* end() const { return values_.data() + values_.size(); }

private:
    explicit SharedArray(std::shared_ptr<const std::vector<T>> values)
        : owner_(values), values_(*values) {}

    std::shared_ptr<const void> owner_;
    std::span<const T> values_;
};
