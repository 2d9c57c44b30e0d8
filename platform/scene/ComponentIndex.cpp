#include "platform/scene/ComponentIndex.h"

namespace platform {

void ComponentIndex::Add(Component& c) {
  if (c.indexBucket_ != Component::kNotIndexed) return;
  const std::type_info* type = &typeid(c);
  auto [it, isNew] = bucketOf_.try_emplace(type, static_cast<uint32_t>(buckets_.size()));
  if (isNew) buckets_.emplace_back();
  const uint32_t b = it->second;
  Bucket& bucket = buckets_[b];
  c.indexBucket_ = b;
  c.indexSlot_ = static_cast<uint32_t>(bucket.entries.size());
  bucket.entries.push_back({&c, nextSerial_++});
  ++size_;
  CatchUp(b, c);
}

void ComponentIndex::Remove(Component& c) {
  if (c.indexBucket_ == Component::kNotIndexed) return;
  Bucket& bucket = buckets_[c.indexBucket_];
  bucket.entries[c.indexSlot_].component = nullptr;
  ++bucket.holes;
  --size_;
  c.indexBucket_ = Component::kNotIndexed;
  // Compact once holes are half the list, so a removal is O(1) amortised; never under a walk.
  if (walking_ == 0 && bucket.holes * 2 >= bucket.entries.size()) Compact(bucket);
}

void ComponentIndex::Compact(Bucket& bucket) {
  std::size_t out = 0;
  for (const Entry& e : bucket.entries) {
    if (!e.component) continue;
    e.component->indexSlot_ = static_cast<uint32_t>(out);
    bucket.entries[out++] = e;
  }
  bucket.entries.resize(out);
  bucket.holes = 0;
}

void ComponentIndex::CatchUp(uint32_t b, Component& sample) const {
  Bucket& bucket = const_cast<Bucket&>(buckets_[b]);
  for (; bucket.testedQueries < queries_.size(); ++bucket.testedQueries) {
    Query& q = queries_[bucket.testedQueries];
    std::ptrdiff_t offset = 0;
    if (q.probe(sample, offset)) q.matches.push_back({b, offset});
  }
}

const ComponentIndex::Query& ComponentIndex::QueryOf(const void* tag, ProbeFn probe) const {
  auto [it, isNew] = queryOf_.try_emplace(tag, static_cast<uint32_t>(queries_.size()));
  if (!isNew) return queries_[it->second];
  queries_.push_back({probe, {}});
  // Types with a component now learn about the new lookup at once; an empty type learns when it next
  // gets one, and until then has nothing to offer.
  for (uint32_t b = 0; b < buckets_.size(); ++b) {
    const Bucket& bucket = buckets_[b];
    for (const Entry& e : bucket.entries)
      if (e.component) {
        CatchUp(b, *e.component);
        break;
      }
  }
  return queries_.back();
}

}  // namespace platform
