#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace platform {

/// Every component that exists, kept by its concrete type as components come and go, so that a lookup
/// of a type visits only the components of that type and of the types derived from it, never the
/// whole scene. Which concrete types answer a lookup of T is worked out once per pair of types (one
/// cast on a sample component); a lookup then walks plain lists, with no cast and no string compare.
/// Lookups see components in the order they were made, and only those of objects in a live scene
/// (prototypes and scenes still loading or unloading are passed over).
class ComponentIndex {
 public:
  ComponentIndex() = default;
  ComponentIndex(const ComponentIndex&) = delete;
  ComponentIndex& operator=(const ComponentIndex&) = delete;

  /// A component attached to an object, in a scene or not.
  void Add(Component& component);
  /// It is being destroyed.
  void Remove(Component& component);
  /// Components listed, in and out of scenes.
  std::size_t Size() const { return size_; }

  /// Calls `fn(T&)` on each component of type T (or derived) in a live scene, on active objects only
  /// unless `includeInactive`, until it returns false. `fn` may make and destroy components: those
  /// made during the walk are not visited, those destroyed before their turn are skipped.
  template <class T, class Fn>
  void ForEach(bool includeInactive, Fn&& fn) const {
    const Query& q = QueryOf(Tag<T>(), &Probe<T>);
    Walk(q, includeInactive, [&fn](Component& c, std::ptrdiff_t offset) {
      if constexpr (std::is_base_of_v<Component, T>) {
        (void)offset;
        return fn(static_cast<T&>(c));
      } else {
        // An interface sits at a fixed place inside a component of a given concrete type.
        return fn(*reinterpret_cast<T*>(reinterpret_cast<char*>(&c) + offset));
      }
    });
  }

 private:
  struct Entry {
    Component* component;  // null: a hole left by a removal
    uint64_t serial;       // creation order, for merging the lists of several types
  };
  struct Bucket {
    std::vector<Entry> entries;
    std::size_t holes = 0;
    /// Lookups tested against this type so far (a prefix of queries_).
    uint32_t testedQueries = 0;
  };
  struct Match {
    uint32_t bucket;
    /// Where T lies inside a component of the bucket's type, from the component's start.
    std::ptrdiff_t offset;
  };
  /// Whether `c` is a T and, if so, where T lies inside it.
  using ProbeFn = bool (*)(Component& c, std::ptrdiff_t& offset);
  struct Query {
    ProbeFn probe;
    std::vector<Match> matches;
  };

  template <class T>
  static const void* Tag() {
    static const char tag = 0;
    return &tag;
  }
  template <class T>
  static bool Probe(Component& c, std::ptrdiff_t& offset) {
    T* t = dynamic_cast<T*>(&c);
    if (!t) return false;
    offset = reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(&c);
    return true;
  }
  static bool Findable(const Component& c, bool includeInactive) {
    const GameObject& o = c.gameObject();
    return (includeInactive || o.ActiveInHierarchy()) && o.InLiveScene();
  }

  const Query& QueryOf(const void* tag, ProbeFn probe) const;
  /// Tests the bucket against the lookups it has not met yet, with `sample` as its type's example.
  void CatchUp(uint32_t bucket, Component& sample) const;
  void Compact(Bucket& bucket);

  template <class Visit>
  void Walk(const Query& q, bool includeInactive, Visit&& visit) const;

  std::vector<Bucket> buckets_;
  std::unordered_map<const std::type_info*, uint32_t> bucketOf_;
  mutable std::vector<Query> queries_;
  mutable std::unordered_map<const void*, uint32_t> queryOf_;
  uint64_t nextSerial_ = 0;
  std::size_t size_ = 0;
  mutable int walking_ = 0;
};

template <class Visit>
void ComponentIndex::Walk(const Query& q, bool includeInactive, Visit&& visit) const {
  // By index throughout: a visit may add components (growing the lists) or a new type (growing the
  // buckets); what it adds has later serials and lies past each cursor's end.
  struct Cursor {
    uint32_t bucket;
    std::size_t at, end;
    std::ptrdiff_t offset;
  };
  // Most lookups meet one concrete type, a few (colliders) a handful: merged by creation order.
  constexpr std::size_t kOnStack = 8;
  std::array<Cursor, kOnStack> onStack;
  std::vector<Cursor> onHeap;
  Cursor* cursors = onStack.data();
  if (q.matches.size() > kOnStack) {
    onHeap.resize(q.matches.size());
    cursors = onHeap.data();
  }
  std::size_t n = 0;
  for (const Match& m : q.matches) {
    const Bucket& b = buckets_[m.bucket];
    if (b.entries.size() > b.holes) cursors[n++] = {m.bucket, 0, b.entries.size(), m.offset};
  }
  ++walking_;
  for (;;) {
    Cursor* next = nullptr;
    uint64_t least = UINT64_MAX;
    for (std::size_t i = 0; i < n; ++i) {
      Cursor& cur = cursors[i];
      const std::vector<Entry>& entries = buckets_[cur.bucket].entries;
      while (cur.at < cur.end && !entries[cur.at].component) ++cur.at;
      if (cur.at < cur.end && entries[cur.at].serial < least) {
        least = entries[cur.at].serial;
        next = &cur;
      }
    }
    if (!next) break;
    Component* c = buckets_[next->bucket].entries[next->at++].component;
    if (Findable(*c, includeInactive) && !visit(*c, next->offset)) break;
  }
  --walking_;
}

}  // namespace platform
