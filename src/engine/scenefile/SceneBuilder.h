#pragma once
// Makes scene objects from descriptions in two passes: first every object and component, then
// every field, so references may point forward. On failure the caller removes what was made.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scenefile/SceneFile.h"

namespace sr {

class SceneBuilder {
 public:
  // indexScene: the scene was empty, so every path can be looked up in our own index instead of
  // searching the scene (the 2,000-object case).
  SceneBuilder(Scene& scene, LoadError& err, bool indexScene);

  // A copy root takes copyName and resolves references within itself first.
  SceneObject* Create(const ObjectDesc& d, SceneObject* parent, const std::string& copyName, bool isCopy);
  bool Wire();

 private:
  // An object tree whose references are looked up inside it before the scene: a template
  // instance or a copy. Its root answers to its own name and to the template's.
  struct Scope {
    SceneObject* root;
    const std::string* name;
    const std::string* prototypeName;
    const Scope* outer;
  };
  struct Pending {
    Component* component;
    const ComponentDesc* desc;
    const ObjectDesc* owner;
    const Scope* scope;
  };

  SceneObject* CreateNode(const ObjectDesc& d, SceneObject* parent, const std::string& name,
                          const std::string& parentPath, const Scope* scope, bool isCopy);
  void Index(SceneObject* obj, const std::string& path, bool isRoot);
  SceneObject* Resolve(const std::string& path, const Scope* scope) const;
  SceneObject* FindInScope(const Scope& s, const std::string& path) const;
  SceneObject* FindInScene(const std::string& path) const;

  bool Convert(const ValueDesc& v, const FieldInfo& info, const Scope* scope, FieldValue& out,
               std::string& why);
  bool ConvertRef(const ValueDesc& v, const Scope* scope, FieldValue& out, std::string& why);
  bool ConvertTemplate(const ValueDesc& v, FieldValue& out, std::string& why);
  bool ConvertEvent(const ValueDesc& v, const Scope* scope, FieldValue& out, std::string& why);
  bool Fail(const ObjectDesc& owner, Component* at, const std::string& field, const std::string& message);

  Scene& scene_;
  LoadError& err_;
  bool indexScene_;
  std::deque<Scope> scopes_;
  std::vector<Pending> pending_;
  std::unordered_map<std::string, SceneObject*> byPath_;
  std::unordered_map<std::string, SceneObject*> rootByName_;
  std::unordered_map<std::string, SceneObject*> anyByName_;
};

}  // namespace sr
