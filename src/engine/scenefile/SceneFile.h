#pragma once
// Scene files and templates: JSON on disk, parsed into descriptions on any thread, built into
// scene objects on the main thread. The format is written down in docs/scene-files.md.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/Math.h"

namespace sr {

class Scene;
class SceneObject;

// What went wrong, and where: enough for a level designer to open the file and fix it.
struct LoadError {
  std::string file, objectPath, field, message;
  // "scenes/x.json: object 'DriveCanvas/Panel': field 'colr': unknown field of Image"
  std::string ToString() const;
  bool ok() const { return message.empty(); }
};

// One event binding as written in the file; the target is found when the scene is built.
struct BindingDesc {
  std::string target;  // object path, without the '@'
  const TypeInfo* type = nullptr;
  const MethodInfo* method = nullptr;
  BindingArg arg;
};

// A field value, checked against the field's kind. References stay paths until the objects exist.
struct ValueDesc : PlainValue {
  std::string path;                             // ObjectRef, ComponentRef, Template "@Path"; empty for null
  std::string component;                        // ComponentRef "@Path:Type"
  std::string templateName;                     // Template "template:name"
  std::string templateFile;                     // ... and the file it was found in
  std::shared_ptr<const ObjectDesc> prototype;  // Template "@Path", found when the file is read
  std::vector<BindingDesc> bindings;
  std::vector<ValueDesc> list;
};

struct FieldDesc {
  const FieldInfo* info = nullptr;
  ValueDesc value;
};

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  std::vector<FieldDesc> fields;
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position;
  Vec3 rotation;  // Euler angles in degrees
  Vec3 scale{1, 1, 1};
  std::vector<ComponentDesc> components;
  std::vector<std::shared_ptr<const ObjectDesc>> children;
  std::string file;  // the file this object was written in
  std::string path;  // its path within that file
  // Set on an instance of a template: references written inside the template name its root by
  // the template's own name, whatever the instance is called.
  std::string templateName;
  std::string prototypeName;
};

struct SceneDesc {
  std::string file;
  std::vector<std::shared_ptr<ObjectDesc>> roots;
  size_t objectCount = 0;
};

// Any thread: reads and parses the file, loads the templates it references (cached,
// thread-safe) and validates every name: component types, fields, methods, value kinds.
// progress(f) is called with rising values in [0,1] as the work is done.
std::shared_ptr<SceneDesc> ParseSceneFile(const std::string& path, const std::string& scenesDir,
                                          LoadError& err, const std::function<void(float)>& progress = {});

// Main thread: creates the objects of desc as roots of scene, fills every field, resolves
// references and bindings. On failure the objects it made are removed again and err says why.
// Nothing is woken: the runtime runs Awake/OnEnable afterwards.
bool BuildScene(const SceneDesc& desc, Scene& scene, LoadError& err);

// Main thread: a copy of desc under parent (null: a root of scene) at a world pose, named
// desc.name + "(Clone)". References resolve within the copy first, then in the scene.
SceneObject* BuildObject(const ObjectDesc& desc, Scene& scene, SceneObject* parent, Vec3 pos, Quat rot,
                         LoadError& err);

// scenes/templates/NAME.json, parsed once per process.
std::shared_ptr<const ObjectDesc> LoadTemplate(const std::string& name, const std::string& scenesDir,
                                               LoadError& err);

}  // namespace sr
