#pragma once
// The converted bytes not yet handed on: appended to, or written straight into its spare room (a
// row's added values, whose longest length is known before they are written), which spares them
// a copy of their own.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace fmc::convert {

class OutputBuffer {
public:
    OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    std::string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }

    void Append(std::string_view bytes) {
        std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    void Append(char byte) {
        *Room(1) = byte;
        ++size_;
    }

    // Where `bytes` bytes may be written after those held; what is written there is held once
    // Commit is given its end. Appending in between drops it.
    char* Room(std::size_t bytes) {
        if (bytes > capacity_ - size_) {
            grow(bytes);
        }
        return data_.get() + size_;
    }
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    void Swap(OutputBuffer& other) noexcept;

private:
    void grow(std::size_t bytes);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace fmc::convert
