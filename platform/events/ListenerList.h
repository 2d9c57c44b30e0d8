#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/SmallFunction.h"

namespace platform {

/// Identifies a listener added as a plain callable, for removing it later.
struct ListenerId {
  uint32_t value = 0;
};

/// An ordered list of run-time subscribers. Adding the same subscriber twice calls it twice; removing
/// takes away one entry with the same receiver and method (or id). Adding or removing from inside a
/// call is safe: subscribers added during a call are first called next time, removed ones not again.
template <class... Args>
class ListenerList {
 public:
  template <class T>
  void Add(T* receiver, void (T::*method)(Args...)) {
    Entry e;
    e.receiver = receiver;
    e.method = MethodKey(method);
    e.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
    entries_.push_back(std::move(e));
  }
  template <class T>
  bool Remove(T* receiver, void (T::*method)(Args...)) {
    return RemoveWhere([&](const Entry& e) { return e.receiver == receiver && e.method == MethodKey(method); });
  }
  ListenerId Add(SmallFunction<void(Args...)> fn) {
    Entry e;
    e.id = ++lastId_;
    e.call = std::move(fn);
    entries_.push_back(std::move(e));
    return {e.id};
  }
  bool Remove(ListenerId id) {
    return RemoveWhere([&](const Entry& e) { return e.id == id.value && id.value != 0; });
  }
  void Clear() {
    for (auto& e : entries_) e.live = false;
    dirty_ = true;
    Settle();
  }
  /// Room for `count` subscribers, so adding that many takes the heap at most once.
  void Reserve(std::size_t count) { entries_.reserve(count); }
  int Count() const {
    int n = 0;
    for (const auto& e : entries_) n += e.live;
    return n;
  }

  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (entries_[i].live) entries_[i].call(args...);
    --depth_;
    Settle();
  }

 private:
  using Key = std::array<unsigned char, 16>;
  struct Entry {
    const void* receiver = nullptr;
    Key method{};
    uint32_t id = 0;
    bool live = true;
    SmallFunction<void(Args...)> call;
  };

  template <class M>
  static Key MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  template <class Pred>
  bool RemoveWhere(Pred pred) {
    for (auto& e : entries_)
      if (e.live && pred(e)) {
        e.live = false;
        dirty_ = true;
        Settle();
        return true;
      }
    return false;
  }
  void Settle() {
    if (depth_ > 0 || !dirty_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].live) {
        if (out != i) entries_[out] = std::move(entries_[i]);
        ++out;
      }
    entries_.resize(out);
    dirty_ = false;
  }

  std::vector<Entry> entries_;
  uint32_t lastId_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

/// A framework event: a plain ordered subscriber list on a data asset or component.
template <class... Args>
class EventList : public ListenerList<Args...> {};

}  // namespace platform
