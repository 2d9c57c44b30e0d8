#pragma once

class Collector;

/// Something a collector picks up on contact.
class ICollectable {
 public:
  virtual ~ICollectable() = default;
  virtual void Collect(Collector* collector) = 0;
};
