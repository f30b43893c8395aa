#include "engine/scenefile/SceneFile.h"

#include "engine/scenefile/JsonFile.h"
#include "engine/scenefile/ObjectParser.h"
#include "engine/scenefile/TemplateCache.h"

namespace sr {

namespace {

// Share of the progress bar for each stage; converting objects is the bulk of the work.
constexpr float kReadShare = 0.2f;
constexpr float kParsedAt = 0.35f;
// The remainder up to 1 is left for resolving prototypes and counting, after which Finish reports
// 1.
constexpr float kConvertedAt = 0.97f;

// Reports progress only when it has visibly moved, and never backwards.
class ProgressReporter {
 public:
  // Keeps a reference, so the function must outlive the reporter.
  explicit ProgressReporter(const std::function<void(float)>& fn) : fn_(fn) {}
  void operator()(float f) {
    // Steps below half a percent are swallowed: after 0.350, a value of 0.352 is dropped and 0.356
    // goes through. Since last_ starts at -1, a first report of 0 gets through as well.
    if (!fn_ || f < last_ + 0.005f) return;
    last_ = f > 1 ? 1 : f;
    fn_(last_);
  }
  // Sends the final 1 directly, because the step test could swallow it.
  void Finish() {
    if (fn_ && last_ < 1) fn_(last_ = 1);
  }

 private:
  const std::function<void(float)>& fn_;
  float last_ = -1;
};

bool ParseJson(const std::string& file, std::string text, JsonDocument& doc, LoadError& err) {
  std::string why;
  if (ParseJsonText(std::move(text), doc, why)) return true;
  err = {file, "", "", why};
  return false;
}

// Counts array entries at every level, before they are validated, to give the progress its total.
// Two roots, one of them with three children, make 5.
size_t CountJsonObjects(const JsonValue& list) {
  size_t n = 0;
  if (!list.isArray()) return 0;
  for (size_t k = 0; k < list.size(); ++k) {
    ++n;
    if (const JsonValue* children = list[k].find("children")) n += CountJsonObjects(*children);
  }
  return n;
}

size_t CountDescs(const ObjectDesc& d) {
  size_t n = 1;
  for (auto& c : d.children) n += CountDescs(*c);
  return n;
}

bool CheckTopLevel(const std::string& file, const JsonValue& j, LoadError& err) {
  if (!j.isObject()) {
    err = {file, "", "", "a scene file must be a JSON object with \"objects\""};
    return false;
  }
  for (size_t k = 0; k < j.size(); ++k)
    if (j.key(k) != "objects") {
      err = {file, "", std::string(j.key(k)), "unknown key of a scene file (expected objects)"};
      return false;
    }
  const JsonValue* it = j.find("objects");
  if (!it || !it->isArray()) {
    err = {file, "", "objects", "expected an array of objects"};
    return false;
  }
  if (it->size() > kMaxSceneEntries) {
    err = {file, "", "objects", std::to_string(it->size()) + " objects, more than the " +
                                    std::to_string(kMaxSceneEntries) + " a scene file may have"};
    return false;
  }
  return true;
}

std::shared_ptr<SceneDesc> ParseScene(const std::string& path, const std::string& scenesDir, LoadError& err,
                                      const std::function<void(float)>& progress) {
  ProgressReporter report(progress);
  std::string text, why;
  if (!ReadWholeFile(path, text, why, [&](float f) { report(f * kReadShare); })) {
    err = {path, "", "", why};
    return nullptr;
  }
  JsonDocument doc;
  if (!ParseJson(path, std::move(text), doc, err) || !CheckTopLevel(path, doc.root(), err)) return nullptr;
  report(kParsedAt);

  // The pointer cannot be null here, as CheckTopLevel has just required the array.
  const JsonValue& objects = *doc.root().find("objects");
  size_t total = CountJsonObjects(objects), converted = 0;
  std::vector<std::string> templateStack;
  ObjectParser parser(path, scenesDir, err, templateStack);
  parser.SetObjectCallback([&] {
    // With 100 of 200 objects converted this reports 0.35 + 0.62 * 0.5 = 0.66.
    ++converted;
    report(kParsedAt +
           (kConvertedAt - kParsedAt) * static_cast<float>(converted) / static_cast<float>(total));
  });
  auto scene = std::make_shared<SceneDesc>();
  scene->file = path;
  scene->roots.reserve(objects.size());
  for (size_t k = 0; k < objects.size(); ++k) {
    auto root = parser.ParseObject(objects[k], "", k);
    if (!root) return nullptr;
    scene->roots.push_back(std::move(root));
  }
  // Has to wait for the loop above, since an "@Path" may name an object in a later root.
  if (!parser.ResolvePrototypes(scene->roots, false)) return nullptr;
  for (auto& r : scene->roots) scene->objectCount += CountDescs(*r);
  report.Finish();
  return scene;
}

}  // namespace

std::string LoadError::ToString() const {
  std::string s = file.empty() ? std::string("scene file") : file;
  if (!objectPath.empty()) s += ": object '" + objectPath + "'";
  if (!field.empty()) s += ": field '" + field + "'";
  return s + ": " + message;
}

// The resulting string is also the cache key, so scenesDir must be spelt the same way for a
// template to be found again.
std::string TemplateFile(const std::string& name, const std::string& scenesDir) {
  return scenesDir + "/templates/" + name + ".json";
}

std::shared_ptr<const ObjectDesc> LoadTemplateNested(const std::string& name, const std::string& scenesDir,
                                                     LoadError& err, std::vector<std::string>& stack,
                                                     bool* notFound) {
  std::string file = TemplateFile(name, scenesDir);
  // Any ".." is refused, even inside a name such as "a..b", before the disk or the cache is
  // touched. notFound is set here and for an unreadable file but left alone otherwise, so callers
  // start it at false.
  if (name.empty() || name.find("..") != std::string::npos) {
    if (notFound) *notFound = true;
    err = {file, "", "", "template names are plain file names below templates/"};
    return nullptr;
  }
  if (auto hit = TemplateCache::Get().Find(file)) return hit;
  std::string text, why;
  if (!ReadWholeFile(file, text, why)) {
    if (notFound) *notFound = true;
    err = {file, "", "", why};
    return nullptr;
  }
  JsonDocument doc;
  if (!ParseJson(file, std::move(text), doc, err)) return nullptr;
  // While the name is on the stack, a reference back to this template is accepted without loading
  // it again. Without this, a template that names itself would recurse without end.
  stack.push_back(name);
  ObjectParser parser(file, scenesDir, err, stack);
  auto root = parser.ParseObject(doc.root(), "", 0, name);
  bool ok = root && parser.ResolvePrototypes({root}, true);
  // Popped before the result is tested, so that the caller's stack is balanced on failure too.
  stack.pop_back();
  if (!ok) return nullptr;
  // Returns what the cache holds, which may be another thread's description instead of root.
  // Failed templates are not stored and are read again next time.
  return TemplateCache::Get().Store(file, std::move(root));
}

// Starts with an empty stack and turns exceptions into a LoadError, which LoadTemplateNested does
// not do itself.
std::shared_ptr<const ObjectDesc> LoadTemplate(const std::string& name, const std::string& scenesDir,
                                               LoadError& err) {
  err = {};
  std::vector<std::string> stack;
  try {
    return LoadTemplateNested(name, scenesDir, err, stack);
  } catch (const std::exception& e) {
    err = {TemplateFile(name, scenesDir), "", "", std::string("could not be loaded: ") + e.what()};
    return nullptr;
  }
}

std::shared_ptr<SceneDesc> ParseSceneFile(const std::string& path, const std::string& scenesDir,
                                          LoadError& err, const std::function<void(float)>& progress) {
  err = {};
  // Nothing here throws by design; this only catches running out of memory.
  try {
    return ParseScene(path, scenesDir, err, progress);
  } catch (const std::exception& e) {
    err = {path, "", "", std::string("could not be loaded: ") + e.what()};
    return nullptr;
  }
}

}  // namespace sr
