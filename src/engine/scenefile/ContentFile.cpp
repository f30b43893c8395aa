#include "engine/scenefile/ContentFile.h"

#include <climits>

#include "engine/scenefile/JsonFile.h"

namespace sr {

namespace {

class Reader {
 public:
  Reader(const std::string& path, std::string& error) : path_(path), error_(error) {}

  bool Int(const JsonValue& o, const char* key, int& out, const std::string& where) {
    const JsonValue* v = o.isObject() ? o.find(key) : nullptr;
    if (!v || !v->isInteger() || v->integer() < 0 || v->integer() > INT_MAX)
      return Fail(where + "\"" + key + "\" must be a non-negative integer");
    out = static_cast<int>(v->integer());
    return true;
  }

  bool Text(const JsonValue& o, const char* key, std::string& out, const std::string& where) {
    const JsonValue* v = o.isObject() ? o.find(key) : nullptr;
    if (!v || !v->isString() || v->str().empty()) return Fail(where + "\"" + key + "\" must be a non-empty string");
    out = std::string(v->str());
    return true;
  }

  // Each element of the array under key, read by row(element, where).
  template <class F> bool Rows(const JsonValue& root, const char* key, F row) {
    const JsonValue* list = root.find(key);
    if (!list || !list->isArray()) return Fail(std::string("\"") + key + "\" must be an array");
    for (size_t k = 0; k < list->size(); ++k)
      if (!row((*list)[k], std::string(key) + " entry " + std::to_string(k) + ": ")) return false;
    return true;
  }

  bool Fail(const std::string& what) {
    error_ = path_ + ": " + what;
    return false;
  }

 private:
  const std::string& path_;
  std::string& error_;
};

}  // namespace

bool ReadContentManifest(const std::string& path, ContentManifest& out, std::string& error) {
  JsonDocument doc;
  if (!ReadJsonFile(path, doc, error)) return false;
  const JsonValue& root = doc.root();
  Reader r(path, error);
  if (!root.isObject()) return r.Fail("not a content manifest (expected a JSON object)");
  ContentManifest m;
  if (!r.Int(root, "cars", m.cars, "") || !r.Int(root, "stages", m.stages, "") || !r.Int(root, "levels", m.levels, ""))
    return false;
  bool ok = r.Rows(root, "chapters", [&](const JsonValue& e, const std::string& at) {
    ContentChapter& row = m.chapters.emplace_back();
    return r.Text(e, "scene", row.scene, at) && r.Int(e, "firstStage", row.firstStage, at) &&
           r.Int(e, "stages", row.stages, at);
  });
  ok = ok && r.Rows(root, "environments", [&](const JsonValue& e, const std::string& at) {
    ContentEnvironment& row = m.environments.emplace_back();
    return r.Int(e, "number", row.number, at) && r.Text(e, "scene", row.scene, at) &&
           r.Text(e, "title", row.title, at) && r.Int(e, "firstStage", row.firstStage, at) &&
           r.Int(e, "stages", row.stages, at) && r.Int(e, "freeLayouts", row.freeLayouts, at);
  });
  ok = ok && r.Rows(root, "circuits", [&](const JsonValue& e, const std::string& at) {
    ContentCircuit& row = m.circuits.emplace_back();
    return r.Int(e, "number", row.number, at) && r.Text(e, "scene", row.scene, at) &&
           r.Text(e, "title", row.title, at);
  });
  if (!ok) return false;
  out = std::move(m);
  return true;
}

}  // namespace sr
