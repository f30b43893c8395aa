#pragma once
// Parsed templates by file, shared by every scene and every loading thread of the process.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace sr {

struct ObjectDesc;

class TemplateCache {
 public:
  static TemplateCache& Get() {
    static TemplateCache cache;
    return cache;
  }
  std::shared_ptr<const ObjectDesc> Find(const std::string& file) const;
  // Two threads may parse the same template at once; the first one stored wins, so every user
  // shares one description.
  std::shared_ptr<const ObjectDesc> Store(const std::string& file, std::shared_ptr<const ObjectDesc> desc);

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const ObjectDesc>> byFile_;
};

}  // namespace sr
