#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Operation.h"
#include "platform/events/ListenerList.h"

namespace platform {

class GameObject;
struct TypeInfo;

/// A listener authored in a data file: call `operation` on the first component of `type` on the target
/// object, or on the target itself when it is a data asset of that type.
struct AuthoredListener {
  Ref<Object> target;
  const TypeInfo* type = nullptr;
  const OperationInfo* operation = nullptr;
  /// Passed to the operation; empty passes the event's first argument when it fits, else nothing.
  OperationArg argument;
};

/// Authored listeners of an engine event; the data loader fills them.
class EngineEventBase {
 public:
  std::vector<AuthoredListener>& Authored() { return authored_; }
  const std::vector<AuthoredListener>& Authored() const { return authored_; }

 protected:
  /// Calls every authored listener whose target still exists, with `dynamic` when its argument is empty.
  void InvokeAuthored(const OperationArg& dynamic) const;

 private:
  std::vector<AuthoredListener> authored_;
};

/// The engine's multicast event: listeners authored in data, then listeners added at run time, called
/// synchronously in that order. Removing takes away one run-time listener with the same receiver and method.
template <class... Args>
class EngineEvent : public EngineEventBase {
 public:
  template <class T>
  void AddListener(T* receiver, void (T::*method)(Args...)) {
    runtime_.Add(receiver, method);
  }
  template <class T>
  bool RemoveListener(T* receiver, void (T::*method)(Args...)) {
    return runtime_.Remove(receiver, method);
  }
  ListenerId AddListener(SmallFunction<void(Args...)> fn) { return runtime_.Add(std::move(fn)); }
  bool RemoveListener(ListenerId id) { return runtime_.Remove(id); }
  void RemoveAllListeners() { runtime_.Clear(); }
  int RuntimeListenerCount() const { return runtime_.Count(); }

  void Invoke(Args... args) {
    if (!Authored().empty()) InvokeAuthored(FirstArgument(args...));
    runtime_.Invoke(args...);
  }

 private:
  static OperationArg FirstArgument() { return {}; }
  template <class A, class... Rest>
  static OperationArg FirstArgument(const A& a, const Rest&...) {
    if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                  std::is_same_v<A, std::string>)
      return a;
    else
      return {};
  }

  ListenerList<Args...> runtime_;
};

}  // namespace platform
