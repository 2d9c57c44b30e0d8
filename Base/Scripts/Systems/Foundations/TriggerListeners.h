#pragma once

/// A zone that hears from the worker on entry and again on every physics step while it stays.
template <class T>
class ITriggerEnter {
 public:
  virtual ~ITriggerEnter() = default;
  virtual void TriggerEnter(T* other) = 0;
};

/// A zone that hears from the worker when it leaves.
template <class T>
class ITriggerExit {
 public:
  virtual ~ITriggerExit() = default;
  virtual void TriggerExit(T* other) = 0;
};
