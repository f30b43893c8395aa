#pragma once
// Turns the JSON of one file (a scene or a template) into object descriptions, checking every
// name and value kind against the component registry. The first problem found stops the parse.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenefile/JsonDocument.h"
#include "engine/scenefile/SceneFile.h"

namespace sr {

// Entries a scene file may give one list, one object's children or the file's objects: far
// beyond any scene, short of what would exhaust memory.
inline constexpr size_t kMaxSceneEntries = 100000;

class ObjectParser {
 public:
  // templateStack: the templates being read further up this thread's call chain, so a
  // template that contains itself is caught instead of recursing forever.
  ObjectParser(std::string file, std::string scenesDir, LoadError& err,
               std::vector<std::string>& templateStack);

  // Called once per object of this file that has been converted.
  void SetObjectCallback(std::function<void()> fn) { onObject_ = std::move(fn); }

  // Null on failure, with err filled in.
  std::shared_ptr<ObjectDesc> ParseObject(const JsonValue& j, const std::string& parentPath, size_t index,
                                          const std::string& defaultName = {});
  // After the whole file: finds the objects that Template fields name by "@Path". A template
  // file resolves within itself; a scene file within template instances first, then its roots.
  bool ResolvePrototypes(const std::vector<std::shared_ptr<ObjectDesc>>& roots, bool isTemplateFile);

 private:
  struct Fixup {
    ValueDesc* value;
    const ObjectDesc* holder;
    std::vector<const ObjectDesc*> scopes;  // innermost first
    std::string field;
  };

  bool Fail(const std::string& objectPath, const std::string& field, const std::string& message);
  bool CheckObjectKeys(const JsonValue& j, const std::string& path, bool isInstance);
  std::shared_ptr<ObjectDesc> StartInstance(const JsonValue& j, const std::string& path);
  bool ReadHeader(const JsonValue& j, ObjectDesc& d, const std::string& parentPath, const std::string& path);
  bool ReadPose(const JsonValue& j, const char* key, Vec3& out, const std::string& path);
  bool ParseComponents(const JsonValue& j, ObjectDesc& d);
  bool ParseComponent(const JsonValue& j, ObjectDesc& d, size_t index);
  bool ParseChildren(const JsonValue& j, ObjectDesc& d);
  void CollectFixups(ObjectDesc& d, size_t firstComponent);
  void CollectFixups(ValueDesc& v, const ObjectDesc& holder, const std::string& field);
  bool ResolveFixup(const Fixup& f, const std::vector<std::shared_ptr<ObjectDesc>>& roots);

  // Value kinds (ValueParser.cpp). False with why; nested template failures fill err directly
  // and set nestedFailure_.
  bool ParseValue(const JsonValue& j, FieldKind kind, FieldKind element, ValueDesc& out, std::string& why);
  bool ParseScalar(const JsonValue& j, FieldKind kind, ValueDesc& out, std::string& why);
  bool ParseVector(const JsonValue& j, size_t n, float* out, std::string& why);
  bool ParseColor(const JsonValue& j, Color& out, std::string& why);
  bool ParseObjectRef(const JsonValue& j, ValueDesc& out, std::string& why);
  bool ParseComponentRef(const JsonValue& j, ValueDesc& out, std::string& why);
  bool ParseTemplateRef(const JsonValue& j, ValueDesc& out, std::string& why);
  bool ParseEvent(const JsonValue& j, ValueDesc& out, std::string& why);
  bool ParseBinding(const JsonValue& j, BindingDesc& out, std::string& why);
  bool ParseList(const JsonValue& j, FieldKind element, ValueDesc& out, std::string& why);

  std::string file_, scenesDir_;
  LoadError& err_;
  std::vector<std::string>& templateStack_;
  std::function<void()> onObject_;
  std::vector<const ObjectDesc*> scopeStack_;
  std::vector<Fixup> fixups_;
  bool nestedFailure_ = false;
};

// Loads a template file with the caller's stack of templates in progress. notFound tells a
// missing template (the caller's mistake) from a broken one (the template's).
std::shared_ptr<const ObjectDesc> LoadTemplateNested(const std::string& name, const std::string& scenesDir,
                                                     LoadError& err, std::vector<std::string>& stack,
                                                     bool* notFound = nullptr);
std::string TemplateFile(const std::string& name, const std::string& scenesDir);

}  // namespace sr
