#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

/// A first-in-first-out queue over one growing buffer: once it has held n items it never allocates
/// for n items again (a deque allocates and frees blocks as items cycle through).
template <class T>
class RingQueue {
 public:
  bool Empty() const { return count_ == 0; }
  std::size_t Size() const { return count_; }

  void Push(T value) {
    if (count_ == buffer_.size()) Grow();
    buffer_[(head_ + count_) % buffer_.size()] = std::move(value);
    ++count_;
  }
  /// Removes and returns the oldest item. Must not be empty.
  T Pop() {
    T value = std::move(buffer_[head_]);
    buffer_[head_] = T{};
    head_ = (head_ + 1) % buffer_.size();
    --count_;
    return value;
  }
  const T& Front() const { return buffer_[head_]; }
  /// Item i from the oldest.
  const T& At(std::size_t i) const { return buffer_[(head_ + i) % buffer_.size()]; }
  /// Room for `n` items, so that holding that many later allocates nothing.
  void Reserve(std::size_t n) {
    if (buffer_.size() < n) Grow(n);
  }
  void Clear() {
    for (std::size_t i = 0; i < count_; ++i) buffer_[(head_ + i) % buffer_.size()] = T{};
    head_ = count_ = 0;
  }

 private:
  void Grow(std::size_t atLeast = 0) {
    std::vector<T> bigger(std::max(atLeast, buffer_.empty() ? std::size_t(8) : buffer_.size() * 2));
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(buffer_[(head_ + i) % buffer_.size()]);
    buffer_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> buffer_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace platform
