#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/data/Instantiate.h"

namespace platform {

class GameObject;
class ObjectHost;
class Scene;
class Transform;

/// Makes the copies an instantiate asks for, and keeps spares for templates that come and go whole
/// (a sold helicopter and its buyer): for a template given a number of spares, a copy destroyed as a
/// whole is emptied and kept rather than deleted, and the template's next copy is made in a spare
/// instead of in new objects. The copy is the same either way (new identities, the template's
/// fields and placement, hooks run as it goes live); only its storage is reused, so such copies come
/// and go without taking anything from the heap once the spares are made.
class SpareCopies {
 public:
  explicit SpareCopies(ObjectHost& host) : cloner_(host) {}
  ~SpareCopies() { Clear(); }
  SpareCopies(const SpareCopies&) = delete;
  SpareCopies& operator=(const SpareCopies&) = delete;

  /// A copy of `original` as Cloner::Copy makes it, in a spare when one is kept for it.
  GameObject* Copy(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation,
                   Scene* scene);
  /// Keeps up to `count` spares for copies of the template `prototype`, and makes that many now.
  void Keep(const GameObject& prototype, int count);
  /// Takes a destroyed copy of a template as a spare, if the template keeps spares, has room for one
  /// and the copy still has its shape; false leaves it to be deleted.
  bool Take(GameObject& root);
  /// Spares kept for `prototype`.
  int SpareCount(const GameObject& prototype) const;
  /// Deletes every spare (the template is going, or the engine).
  void Forget(const GameObject& prototype);
  void Clear();

 private:
  struct Kept {
    const GameObject* prototype;
    ObjectId id;
    int count;
    std::vector<GameObject*> spares;
  };
  Kept* Find(const GameObject& prototype);
  const Kept* Find(const GameObject& prototype) const;

  Cloner cloner_;
  std::vector<Kept> kept_;
};

}  // namespace platform
