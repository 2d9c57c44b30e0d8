#pragma once

/// A component of a pooled template that wants to hear when its clone is handed out (by identifier)
/// and when it comes back.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  /// The clone was handed out by identifier.
  virtual void Initilize() = 0;
  /// The clone came back to the pool.
  virtual void Dispose() = 0;
};
