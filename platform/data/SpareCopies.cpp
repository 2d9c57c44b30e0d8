/*
 * Makes copies of root templates, in an emptied spare when one is kept and in new objects
 * otherwise. Keep opens a template's entry and fills it, Copy pops a spare from it and marks the
 * result with its template, and Take follows that mark back to the entry when the copy is
 * destroyed. An entry owns its spares until Copy pops them or Forget or Clear deletes them.
 */
#include "platform/data/SpareCopies.h"

#include <algorithm>

#include "platform/scene/BuildAccess.h"

namespace platform {

SpareCopies::Kept* SpareCopies::Find(const GameObject& prototype) {
  // Address and id must both match, so an entry cannot be mistaken for that of another object at a
  // reused address.
  for (Kept& k : kept_)
    if (k.prototype == &prototype && k.id == prototype.Id()) return &k;
  return nullptr;
}

const SpareCopies::Kept* SpareCopies::Find(const GameObject& prototype) const {
  return const_cast<SpareCopies*>(this)->Find(prototype);
}

GameObject* SpareCopies::Copy(const GameObject& original, Transform* parent, const Vec3* position,
                              const Quat* rotation, Scene* scene) {
  const bool isTemplate = original.IsPrototype() && !original.transform().Parent();
  Kept* kept = isTemplate ? Find(original) : nullptr;
  GameObject* copy;
  if (kept && !kept->spares.empty()) {
    GameObject* spare = kept->spares.back();
    kept->spares.pop_back();
    copy = cloner_.Refill(original, *spare, parent, position, rotation, scene);
  } else {
    copy = cloner_.Copy(original, parent, position, rotation, scene);
  }
  // Marked even when no entry exists yet, so a later Keep can still take back copies made before
  // it.
  if (isTemplate) BuildAccess::SetOrigin(*copy, original);
  return copy;
}

void SpareCopies::Keep(const GameObject& prototype, int count) {
  if (count <= 0 || !prototype.IsPrototype() || prototype.transform().Parent()) return;
  Kept* kept = Find(prototype);
  if (!kept) kept = &kept_.emplace_back(Kept{&prototype, prototype.Id(), 0, {}});
  // Calls only raise the count: Keep with 3, then 5, makes two more, and a later 2 changes
  // nothing.
  kept->count = std::max(kept->count, count);
  // Take stops at count, so its push_back fits this reservation.
  kept->spares.reserve(static_cast<std::size_t>(kept->count));
  while (static_cast<int>(kept->spares.size()) < kept->count) {
    GameObject* spare = cloner_.CopyDormant(prototype);
    Cloner::Empty(*spare);
    kept->spares.push_back(spare);
  }
}

bool SpareCopies::Take(GameObject& root) {
  const GameObject* prototype = BuildAccess::Origin(root);
  Kept* kept = prototype ? Find(*prototype) : nullptr;
  if (!kept || static_cast<int>(kept->spares.size()) >= kept->count || !Cloner::SameShape(*prototype, root)) return false;
  Cloner::Empty(root);
  kept->spares.push_back(&root);
  return true;
}

int SpareCopies::SpareCount(const GameObject& prototype) const {
  const Kept* kept = Find(prototype);
  return kept ? static_cast<int>(kept->spares.size()) : 0;
}

void SpareCopies::Forget(const GameObject& prototype) {
  for (auto it = kept_.begin(); it != kept_.end(); ++it)
    if (it->prototype == &prototype) {
      for (GameObject* spare : it->spares) BuildAccess::DeleteRetired(spare);
      kept_.erase(it);
      return;
    }
}

void SpareCopies::Clear() {
  for (Kept& k : kept_)
    for (GameObject* spare : k.spares) BuildAccess::DeleteRetired(spare);
  kept_.clear();
}

}  // namespace platform
