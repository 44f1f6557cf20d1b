// A bounded record of what happened (log lines, sound and ad events) whose indexes last:
// entry i stays entry i for as long as it is kept. Past the capacity the oldest entries go,
// so a long session's memory stays flat; a capacity of 0 keeps nothing but still counts.
#pragma once

#include <cstddef>
#include <deque>

namespace plat {

template <class T>
class Journal {
public:
    static constexpr size_t kDefaultCapacity = 10000;

    explicit Journal(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    // Keeps at most `capacity` entries from now on; the oldest go first.
    void setCapacity(size_t capacity) {
        capacity_ = capacity;
        trim();
    }
    size_t capacity() const { return capacity_; }

    void push(T value) {
        kept_.push_back(std::move(value));
        trim();
    }

    // Entries ever written: the index the next one gets.
    size_t size() const { return first_ + kept_.size(); }
    // The index of the oldest entry kept (size() when none is).
    size_t first() const { return first_; }
    bool empty() const { return kept_.empty(); }
    // Entry `i`, for first() <= i < size().
    const T& operator[](size_t i) const { return kept_[i - first_]; }
    const T& back() const { return kept_.back(); }
    // The kept entries, oldest first.
    auto begin() const { return kept_.begin(); }
    auto end() const { return kept_.end(); }

private:
    void trim() {
        while (kept_.size() > capacity_) {
            kept_.pop_front();
            ++first_;
        }
    }

    size_t capacity_;
    size_t first_ = 0;
    std::deque<T> kept_;
};

}  // namespace plat
