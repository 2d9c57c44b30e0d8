#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

/// Live components of one kind in the order they were enabled. Components add themselves when enabled
/// and leave when disabled, so a walk sees exactly the active ones. Not to be changed during a walk.
template <class T>
class ComponentRegistry {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& Items() const { return items_; }
  /// Room for `count` at once, so that enabling that many later allocates nothing.
  void Reserve(std::size_t count) { items_.reserve(count); }

 private:
  std::vector<T*> items_;
};

}  // namespace platform
