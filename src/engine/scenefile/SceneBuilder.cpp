/*
 * Turns parsed descriptions into live objects in two passes. Create walks a description tree,
 * attaches an object for each node and queues each component with its description and enclosing
 * scope. Wire then runs through that queue, converts the stored values and hands them to the field
 * setters, so it has to come after the last Create. References are looked up from the innermost
 * scope outwards and then in the scene. BuildScene and BuildObject each use a short-lived builder
 * and take their objects out again when Wire fails.
 */
#include "engine/scenefile/SceneBuilder.h"

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Scene.h"
#include "engine/scenefile/ObjectParser.h"
#include "engine/scenefile/TemplateCache.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

// Searches below o in pre-order and does not test o itself. With children A (which holds an X) and
// then X, a search for X returns A/X, because A's subtree is finished before the next sibling is
// looked at.
SceneObject* FindDepthFirst(const SceneObject& o, std::string_view name) {
  for (auto& c : o.children()) {
    if (c->name() == name) return c.get();
    if (auto* f = FindDepthFirst(*c, name)) return f;
  }
  return nullptr;
}

std::string ArgText(const BindingArg& a) {
  switch (a.kind) {
    case ArgKind::Int: return std::to_string(a.i);
    case ArgKind::String: return a.s;
    case ArgKind::None: break;
  }
  return {};
}

// The cache normally holds every template a parsed scene named; if it was cleared since,
// read the file again rather than fail a good scene.
std::shared_ptr<const ObjectDesc> TemplateForBuild(const ValueDesc& v, std::string& why) {
  if (auto hit = TemplateCache::Get().Find(v.templateFile)) return hit;
  // The value keeps just the template's name and file, so the scenes directory is recovered by
  // cutting off what TemplateFile appended. For "scenes/templates/Car.json" and the name "Car" the
  // suffix has 19 characters, which leaves "scenes". This relies on templateFile having been made
  // from the same templateName.
  std::string suffix = "/templates/" + v.templateName + ".json";
  std::string dir = v.templateFile.substr(0, v.templateFile.size() - suffix.size());
  LoadError err;
  std::vector<std::string> stack;
  auto desc = LoadTemplateNested(v.templateName, dir, err, stack);
  if (!desc) why = "template '" + v.templateName + "' cannot be loaded: " + err.ToString();
  return desc;
}

}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, LoadError& err, bool indexScene)
    : scene_(scene), err_(err), indexScene_(indexScene) {}

// The queue and the scopes keep pointers into d, so the description must stay alive until Wire has
// returned.
SceneObject* SceneBuilder::Create(const ObjectDesc& d, SceneObject* parent, const std::string& copyName,
                                  bool isCopy) {
  return CreateNode(d, parent, copyName, parent && indexScene_ ? parent->path() : std::string(), nullptr,
                    isCopy);
}

SceneObject* SceneBuilder::CreateNode(const ObjectDesc& d, SceneObject* parent, const std::string& name,
                                      const std::string& parentPath, const Scope* scope, bool isCopy) {
  auto owned = std::make_unique<SceneObject>(name);
  owned->SetTag(d.tag);
  EngineAccess::SetActiveFlagOnly(*owned, d.active);
  Transform& t = owned->transform();
  t.SetLocalPosition(d.position);
  t.SetLocalRotation(Quat::Euler(d.rotation));
  t.SetLocalScale(d.scale);
  // Ownership moves to the parent or the scene here; from now on obj is a plain pointer, as are
  // those in the index, the scopes and the queue.
  SceneObject* obj = parent ? parent->AddChild(std::move(owned)) : scene_.AddRoot(std::move(owned));

  std::string path;
  if (indexScene_) {
    path = parentPath.empty() ? name : parentPath + "/" + name;
    Index(obj, path, parent == nullptr);
  }
  if (isCopy || !d.templateName.empty()) {
    // Opens a scope for a copy root or a template instance. It stores the name written in the
    // description, since a copy's live name differs ("Door" against "Door(Clone)"), and links to
    // the scope around it so that lookups can widen.
    scopes_.push_back({obj, &d.name, d.templateName.empty() ? nullptr : &d.prototypeName, scope});
    // Queued components and inner scopes hold this address. A deque keeps its elements in place
    // when it grows at the end; a vector would move them and leave those pointers dangling.
    scope = &scopes_.back();
  }
  for (auto& cd : d.components) {
    Component* c = EngineAccess::Adopt(*obj, ComponentRegistry::Get().Create(*cd.type, *obj), false);
    pending_.push_back({c, &cd, &d, scope});
  }
  // Children inherit the scope but not the copy flag, so a copy opens one scope at its root, plus
  // one for each template instance inside it.
  for (auto& child : d.children) CreateNode(*child, obj, child->name, path, scope, false);
  return obj;
}

void SceneBuilder::Index(SceneObject* obj, const std::string& path, bool isRoot) {
  // emplace keeps an existing entry, so when paths or names repeat, the object created first is
  // the one found.
  byPath_.emplace(path, obj);
  if (isRoot) rootByName_.emplace(obj->name(), obj);
  anyByName_.emplace(obj->name(), obj);
}

// The innermost scope wins: two instances of one template each find their own parts, even if the
// scene has an object of the same name.
SceneObject* SceneBuilder::Resolve(const std::string& path, const Scope* scope) const {
  for (const Scope* s = scope; s; s = s->outer)
    if (SceneObject* o = FindInScope(*s, path)) return o;
  return FindInScene(path);
}

SceneObject* SceneBuilder::FindInScope(const Scope& s, const std::string& path) const {
  size_t slash = path.find('/');
  std::string_view head = std::string_view(path).substr(0, slash);
  // The root answers to three names. In an instance "LeftDoor" of a template whose root is "Door",
  // "Door/Handle" matches by prototypeName and "Handle" is then looked up below LeftDoor.
  if (head == *s.name || (s.prototypeName && head == *s.prototypeName) || head == s.root->name()) {
    if (slash == std::string::npos) return s.root;
    if (SceneObject* o = s.root->Find(std::string_view(path).substr(slash + 1))) return o;
  }
  // Reached when the first part does not name the root, or the rest was not found below it. A bare
  // name may then sit at any depth, while a path with slashes is tried relative to the root.
  return slash == std::string::npos ? FindDepthFirst(*s.root, path) : s.root->Find(path);
}

SceneObject* SceneBuilder::FindInScene(const std::string& path) const {
  if (indexScene_) {
    // For a bare name a root is preferred to a deeper object, even one that was created earlier. A
    // path with a slash must match in full from its root.
    if (path.find('/') == std::string::npos) {
      if (auto it = rootByName_.find(path); it != rootByName_.end()) return it->second;
      if (auto it = anyByName_.find(path); it != anyByName_.end()) return it->second;
    } else if (auto it = byPath_.find(path); it != byPath_.end()) {
      return it->second;
    }
  }
  return scene_.FindPath(path);
}

// Stops at the first field that fails, leaving earlier fields set, so after false the caller has
// to discard the objects.
bool SceneBuilder::Wire() {
  for (const Pending& p : pending_) {
    for (const FieldDesc& f : p.desc->fields) {
      FieldValue v;
      std::string why;
      if (!Convert(f.value, *f.info, p.scope, v, why) || !f.info->set(*p.component, v, why))
        return Fail(*p.owner, p.component, f.info->name, why);
    }
  }
  return true;
}

bool SceneBuilder::Convert(const ValueDesc& v, const FieldInfo& info, const Scope* scope, FieldValue& out,
                           std::string& why) {
  out.kind = v.kind;
  switch (v.kind) {
    case FieldKind::Bool: out.b = v.b; return true;
    case FieldKind::Int: out.i = v.i; return true;
    case FieldKind::Float: out.f = v.f; return true;
    case FieldKind::String: out.s = v.s; return true;
    case FieldKind::Vec2: out.v2 = v.v2; return true;
    case FieldKind::Vec3: out.v3 = v.v3; return true;
    case FieldKind::Color: out.color = v.color; return true;
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return ConvertRef(v, scope, out, why);
    case FieldKind::Template: return ConvertTemplate(v, out, why);
    case FieldKind::Event: return ConvertEvent(v, scope, out, why);
    case FieldKind::List:
      out.list.resize(v.list.size());
      for (size_t k = 0; k < v.list.size(); ++k)
        if (!Convert(v.list[k], info, scope, out.list[k], why)) {
          why = "element " + std::to_string(k) + ": " + why;
          return false;
        }
      return true;
  }
  return true;
}

// A null reference succeeds and leaves out without a target. For "@Path" without a type just the
// object is filled in, and the field's setter decides what to do with it.
bool SceneBuilder::ConvertRef(const ValueDesc& v, const Scope* scope, FieldValue& out, std::string& why) {
  if (v.path.empty()) return true;  // null in the file
  SceneObject* obj = Resolve(v.path, scope);
  if (!obj) {
    why = "reference '@" + v.path + "' names no object";
    return false;
  }
  out.object = Ref<SceneObject>(obj);
  if (v.component.empty()) return true;
  Component* c = obj->GetComponentByTypeName(v.component);
  if (!c) {
    why = "reference '@" + v.path + ":" + v.component + "': object " + obj->path() + " has no " + v.component;
    return false;
  }
  out.component = Ref<Component>(c);
  return true;
}

bool SceneBuilder::ConvertTemplate(const ValueDesc& v, FieldValue& out, std::string& why) {
  // A prototype comes from an "@Path" value and was linked when the file was read; a named
  // template is fetched now. Having neither means null.
  if (v.prototype) {
    out.tmpl = Template(v.prototype->name, v.prototype);
    return true;
  }
  if (v.templateName.empty()) return true;  // null in the file
  auto desc = TemplateForBuild(v, why);
  if (!desc) return false;
  out.tmpl = Template(v.templateName, std::move(desc));
  return true;
}

bool SceneBuilder::ConvertEvent(const ValueDesc& v, const Scope* scope, FieldValue& out, std::string& why) {
  for (size_t k = 0; k < v.bindings.size(); ++k) {
    const BindingDesc& b = v.bindings[k];
    SceneObject* obj = Resolve(b.target, scope);
    Component* c = obj ? obj->GetComponentByTypeName(b.type->name) : nullptr;
    if (!c) {
      why = "binding " + std::to_string(k) + ": " +
            (obj ? "object " + obj->path() + " has no " + b.type->name
                 : "target '@" + b.target + "' names no object");
      return false;
    }
    Event::Binding eb;
    eb.target = Ref<Component>(c);
    eb.hasTarget = true;
    // The method pointer and the argument are captured by value, so the call does not depend on
    // the binding description still existing. The MethodInfo itself is not owned and must outlive
    // the event.
    eb.call = [m = b.method, arg = b.arg](Component& target) { m->call(target, arg); };
    // For example "Gate:Mover.Open(3)", or "Gate:Mover.Open()" without an argument.
    eb.label = obj->name() + ":" + b.type->name + "." + b.method->name + "(" + ArgText(b.arg) + ")";
    out.event.AddBinding(std::move(eb));
  }
  return true;
}

bool SceneBuilder::Fail(const ObjectDesc& owner, Component* at, const std::string& field,
                        const std::string& message) {
  // The live path and the path in the file differ for instances and copies. A bad field written at
  // "Door/Handle" is reported there, with " (in 'LeftDoor/Handle')" added to the message.
  std::string where = at->object().path();
  // Template content is reported where it is written, with the copy it went wrong in.
  std::string note = where != owner.path ? " (in '" + where + "')" : "";
  err_ = {owner.file, owner.path, field, message + note};
  return false;
}

}  // namespace sr

namespace sr {

bool BuildScene(const SceneDesc& desc, Scene& scene, LoadError& err) {
  err = {};
  // Marks where the new roots begin. If there were 2 roots and there are now 5, a failed build
  // detaches three from the back, which relies on new roots being appended.
  const size_t before = scene.roots().size();
  {
    SceneBuilder builder(scene, err, before == 0);
    // Every root is created before anything is wired, so the first root may refer to the last.
    for (auto& r : desc.roots) builder.Create(*r, nullptr, r->name, false);
    if (builder.Wire()) return true;
  }
  // Never leave a half-wired scene: everything made here goes again.
  if (before == 0) scene.Clear();
  while (scene.roots().size() > before) scene.DetachRoot(scene.roots().back().get());
  return false;
}

SceneObject* BuildObject(const ObjectDesc& desc, Scene& scene, SceneObject* parent, Vec3 pos, Quat rot,
                         LoadError& err) {
  err = {};
  SceneObject* copy;
  {
    // No index here: it would hold just the new copy, while references may also lead to objects
    // already in the scene.
    SceneBuilder builder(scene, err, false);
    copy = builder.Create(desc, parent, desc.name + "(Clone)", true);
    // Replaces the local position that CreateNode took from the description. The copy already
    // hangs under its parent, which a world pose needs; the scale stays as described.
    copy->transform().SetPosition(pos);
    copy->transform().SetRotation(rot);
    if (builder.Wire()) return copy;
  }
  if (parent)
    EngineAccess::DetachChild(*parent, copy);
  else
    scene.DetachRoot(copy);
  return nullptr;
}

}  // namespace sr
