/*
 * Numbers move one way, from a run to 32-bit or 64-bit storage, and isRun_ and isWide_ say which
 * form holds them. PushBack makes each move before it stores the number that forced it.
 */
#include "OffsetList.h"

#include <algorithm>
#include <limits>

namespace fmc::convert {

void OffsetList::PushBack(std::uint64_t value) {
    if (isRun_) {
        if (runSize_ == 0) {
            first_ = value;
        }
        // Subtracting avoids the wrap first_ + runSize_ could have: after 5, 6, 7, 8 continues the
        // run (8 - 5 == 3), while a second 7 ends it.
        if (value >= first_ && value - first_ == runSize_) {
            ++runSize_;
            return;
        }
        writeOutRun(value);
    }
    if (!isWide_ && value > std::numeric_limits<std::uint32_t>::max()) {
        wide_.reserve(std::max(narrow_.capacity(), narrow_.size() + 1));
        wide_.assign(narrow_.begin(), narrow_.end());
        narrow_ = {};
        isWide_ = true;
    }
    if (isWide_) {
        wide_.push_back(value);
    } else {
        narrow_.push_back(static_cast<std::uint32_t>(value));
    }
}

void OffsetList::writeOutRun(std::uint64_t next) {
    isRun_ = false;
    // The run's numbers are first_ up to first_ + runSize_ - 1, each one pushed, so none wraps.
    const std::uint64_t largest = runSize_ > 0 ? first_ + (runSize_ - 1) : 0;
    // Room reserved during the run is first allocated here; the extra one is for next, which
    // PushBack appends afterwards.
    const std::size_t room = std::max(reserved_, runSize_ + 1);
    // Counting next too avoids filling narrow_ only to widen it at once.
    if (std::max(largest, next) > std::numeric_limits<std::uint32_t>::max()) {
        isWide_ = true;
        wide_.reserve(room);
        for (std::size_t i = 0; i < runSize_; ++i) {
            wide_.push_back(first_ + i);
        }
    } else {
        narrow_.reserve(room);
        for (std::size_t i = 0; i < runSize_; ++i) {
            narrow_.push_back(static_cast<std::uint32_t>(first_ + i));
        }
    }
}

std::size_t OffsetList::Capacity() const {
    if (isRun_) {
        // Promised room, not allocated; never below the size.
        return std::max(reserved_, runSize_);
    }
    return isWide_ ? wide_.capacity() : narrow_.capacity();
}

void OffsetList::Reserve(std::size_t count) {
    if (isRun_) {
        reserved_ = std::max(reserved_, count);
    } else if (isWide_) {
        wide_.reserve(count);
    } else {
        narrow_.reserve(count);
    }
}

void OffsetList::ShrinkToFit() {
    reserved_ = 0;
    narrow_.shrink_to_fit();
    wide_.shrink_to_fit();
}

std::size_t OffsetList::BytesHeld() const {
    // Zero for a run, which fills neither vector.
    return narrow_.capacity() * sizeof(std::uint32_t) + wide_.capacity() * sizeof(std::uint64_t);
}

} // namespace fmc::convert
