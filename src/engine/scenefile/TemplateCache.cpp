/*
 * Looks up and stores parsed templates under one lock; callers get shared ownership, so a
 * description stays valid after the lock is released.
 */
#include "engine/scenefile/TemplateCache.h"

namespace sr {

std::shared_ptr<const ObjectDesc> TemplateCache::Find(const std::string& file) const {
  std::lock_guard lock(mutex_);
  auto it = byFile_.find(file);
  return it == byFile_.end() ? nullptr : it->second;
}

std::shared_ptr<const ObjectDesc> TemplateCache::Store(const std::string& file,
                                                       std::shared_ptr<const ObjectDesc> desc) {
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone, so it->second may be an earlier description.
  auto [it, inserted] = byFile_.emplace(file, std::move(desc));
  return it->second;
}

}  // namespace sr
