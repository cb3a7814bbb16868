#include "OutputBuffer.h"

#include <algorithm>
#include <utility>

namespace fmc::convert {

namespace {
constexpr std::size_t InitialCapacity = 4096;
}

// Allocated from the start, so that Room always points into the buffer (memcpy is never handed a
// null pointer, even for no bytes).
OutputBuffer::OutputBuffer()
    : data_(std::make_unique_for_overwrite<char[]>(InitialCapacity)), capacity_(InitialCapacity) {}

void OutputBuffer::grow(std::size_t bytes) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + bytes);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

void OutputBuffer::Swap(OutputBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
}

} // namespace fmc::convert
