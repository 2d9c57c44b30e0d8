#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Identity of a live engine object: a slot and the generation the slot had when the object took it.
/// Once the object is gone the slot's generation moves on, so an old id is detectably stale.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live object
  friend bool operator==(ObjectId, ObjectId) = default;
};

/// Process-wide table of object slots. Main thread only.
class ObjectTable {
 public:
  static ObjectId Acquire(class Object* object);
  static void Release(ObjectId id);
  static bool IsAlive(ObjectId id) {
    return id.index < slots_.size() && slots_[id.index].generation == id.generation;
  }
  static class Object* Find(ObjectId id) { return IsAlive(id) ? slots_[id.index].object : nullptr; }

 private:
  struct Slot {
    class Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
  };
  static inline std::vector<Slot> slots_;
  static inline uint32_t freeHead_ = UINT32_MAX;
};

/// Base of everything a reference can point to: scene objects, components and data assets.
/// Not copyable: the engine clones through the field registry, never by copy construction.
class Object {
 public:
  Object() : id_(ObjectTable::Acquire(this)) {}
  virtual ~Object() { ObjectTable::Release(id_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  /// Assigned in place, so a name no longer than the last one takes nothing from the heap.
  void SetName(std::string_view name) { name_.assign(name); }

 protected:
  /// Takes a new identity, as a new object would: references to the old one read as empty.
  void RenewId() {
    ObjectTable::Release(id_);
    id_ = ObjectTable::Acquire(this);
  }

  std::string name_;

 private:
  ObjectId id_;
};

}  // namespace platform
