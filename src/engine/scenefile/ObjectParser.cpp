#include "engine/scenefile/ObjectParser.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/scenefile/DescLookup.h"

namespace sr {

namespace {

constexpr std::array<std::string_view, 8> kObjectKeys = {"name",     "tag",   "active",     "position",
                                                         "rotation", "scale", "components", "children"};

bool IsObjectKey(std::string_view k, bool isInstance) {
  if (isInstance && k == "template") return true;
  return std::find(kObjectKeys.begin(), kObjectKeys.end(), k) != kObjectKeys.end();
}

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

}  // namespace

ObjectParser::ObjectParser(std::string file, std::string scenesDir, LoadError& err,
                           std::vector<std::string>& templateStack)
    : file_(std::move(file)), scenesDir_(std::move(scenesDir)), err_(err), templateStack_(templateStack) {}

bool ObjectParser::Fail(const std::string& objectPath, const std::string& field, const std::string& message) {
  // The first error wins: the deepest call reports first, and a broader report on the way up
  // cannot replace it.
  if (err_.ok()) err_ = {file_, objectPath, field, message};
  return false;
}

std::shared_ptr<ObjectDesc> ObjectParser::ParseObject(const JsonValue& j, const std::string& parentPath,
                                                      size_t index, const std::string& defaultName) {
  // An object without a usable name is called by its place among its siblings.
  std::string where = ChildPath(parentPath, "#" + std::to_string(index));
  if (!j.isObject()) {
    Fail(where, "", "an object must be a JSON object, got " + JsonEcho(j));
    return nullptr;
  }
  // This only picks a name for messages; ReadHeader checks the key and reports a wrong one. A
  // nameless third child of Level is called Level/#2.
  if (const JsonValue* n = j.find("name"); n && n->isString() && !n->str().empty())
    where = ChildPath(parentPath, std::string(n->str()));
  bool isInstance = j.contains("template");
  if (!CheckObjectKeys(j, where, isInstance)) return nullptr;

  std::shared_ptr<ObjectDesc> d;
  if (isInstance) {
    d = StartInstance(j, where);
    if (!d) return nullptr;
  } else {
    d = std::make_shared<ObjectDesc>();
    d->name = defaultName;
  }
  d->file = file_;
  if (!ReadHeader(j, *d, parentPath, where)) return nullptr;

  // A copied template brings its own components, and new ones go after them. If it had two, the
  // object's own start at index 2, and only those are searched for open paths.
  size_t firstOwnComponent = d->components.size();
  if (!ParseComponents(j, *d)) return nullptr;
  CollectFixups(*d, firstOwnComponent);
  // The instance is a scope for its children's paths. Its own components were collected before the
  // push, so they see only instances further out. The pop comes before the check, which keeps the
  // stack balanced on failure.
  if (isInstance) scopeStack_.push_back(d.get());
  bool childrenOk = ParseChildren(j, *d);
  if (isInstance) scopeStack_.pop_back();
  if (!childrenOk) return nullptr;
  if (onObject_) onObject_();
  return d;
}

bool ObjectParser::CheckObjectKeys(const JsonValue& j, const std::string& path, bool isInstance) {
  for (size_t k = 0; k < j.size(); ++k)
    if (!IsObjectKey(j.key(k), isInstance))
      return Fail(path, std::string(j.key(k)),
                  "unknown key of an object (expected name, tag, active, position, rotation, "
                  "scale, components, children" +
                      std::string(isInstance ? ", template)" : ")"));
  return true;
}

std::shared_ptr<ObjectDesc> ObjectParser::StartInstance(const JsonValue& j, const std::string& path) {
  const JsonValue& t = *j.find("template");
  if (!t.isString() || t.str().empty()) {
    Fail(path, "template", "expected a template name, got " + JsonEcho(t));
    return nullptr;
  }
  const std::string name(t.str());
  // If A holds B and B holds A, the name A is still on the stack when B asks for it, and the
  // loading stops here.
  if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
    Fail(path, "template", "template '" + name + "' contains itself");
    return nullptr;
  }
  LoadError nested;
  bool notFound = false;
  auto tmpl = LoadTemplateNested(name, scenesDir_, nested, templateStack_, &notFound);
  if (!tmpl) {
    // A missing template is reported at the object that asked for it. A broken one passes its own
    // error on whole.
    if (notFound)
      Fail(path, "template", "unknown template '" + name + "' (" + nested.file + ": " + nested.message + ")");
    else
      err_ = nested;
    return nullptr;
  }
  // A shallow copy: the template's children are shared, only the root takes overrides.
  auto d = std::make_shared<ObjectDesc>(*tmpl);
  d->templateName = name;
  // ReadHeader may rename the instance, so the template's name is kept too; ResolveFixup accepts
  // either as the head of a path.
  d->prototypeName = tmpl->name;
  return d;
}

bool ObjectParser::ReadHeader(const JsonValue& j, ObjectDesc& d, const std::string& parentPath,
                              const std::string& path) {
  if (const JsonValue* it = j.find("name")) {
    if (!it->isString() || it->str().empty())
      return Fail(path, "name", "expected a non-empty string, got " + JsonEcho(*it));
    d.name = it->str();
  }
  if (d.name.empty()) return Fail(path, "name", "missing: every object needs a name");
  // ResolveFixup splits paths at '/', so an object called a/b would be looked for as b below a.
  if (d.name.find('/') != std::string::npos)
    return Fail(path, "name", "'" + d.name + "' contains '/', which separates path parts");
  d.path = ChildPath(parentPath, d.name);
  const std::string& named = d.path;
  if (const JsonValue* it = j.find("tag")) {
    if (!it->isString()) return Fail(named, "tag", "expected a string, got " + JsonEcho(*it));
    d.tag = it->str();
  }
  if (const JsonValue* it = j.find("active")) {
    if (!it->isBool()) return Fail(named, "active", "expected true or false, got " + JsonEcho(*it));
    d.active = it->boolean();
  }
  return ReadPose(j, "position", d.position, named) && ReadPose(j, "rotation", d.rotation, named) &&
         ReadPose(j, "scale", d.scale, named);
}

// A missing key leaves out as it is: the default, or the template's value in an instance. out is
// set only after all three numbers have parsed.
bool ObjectParser::ReadPose(const JsonValue& j, const char* key, Vec3& out, const std::string& path) {
  const JsonValue* it = j.find(key);
  if (!it) return true;
  std::string why;
  float v[3];
  if (!ParseVector(*it, 3, v, why)) return Fail(path, key, why);
  out = {v[0], v[1], v[2]};
  return true;
}

bool ObjectParser::ParseComponents(const JsonValue& j, ObjectDesc& d) {
  const JsonValue* it = j.find("components");
  if (!it) return true;
  if (!it->isArray()) return Fail(d.path, "components", "expected an array, got " + JsonEcho(*it));
  d.components.reserve(d.components.size() + it->size());
  for (size_t k = 0; k < it->size(); ++k)
    if (!ParseComponent((*it)[k], d, k)) return false;
  return true;
}

bool ObjectParser::ParseComponent(const JsonValue& j, ObjectDesc& d, size_t index) {
  std::string where = "components[" + std::to_string(index) + "]";
  if (!j.isObject()) return Fail(d.path, where, "a component must be a JSON object, got " + JsonEcho(j));
  const JsonValue* t = j.find("type");
  if (!t || !t->isString()) return Fail(d.path, "type", "missing: " + where + " needs a \"type\"");
  const std::string typeName(t->str());
  const TypeInfo* type = ComponentRegistry::Get().Find(typeName);
  if (!type) return Fail(d.path, "type", "unknown component type '" + typeName + "'");

  ComponentDesc c;
  c.type = type;
  // "type" was found above, so size is at least 1 and the subtraction cannot wrap.
  c.fields.reserve(j.size() - 1);
  for (size_t k = 0; k < j.size(); ++k) {
    std::string_view key = j.key(k);
    if (key == "type") continue;
    const FieldInfo* info = type->FindField(key);
    if (!info) return Fail(d.path, std::string(key), "unknown field of " + typeName);
    FieldDesc f;
    f.info = info;
    std::string why;
    if (!ParseValue(j.value(k), info->kind, info->element, f.value, why)) {
      if (nestedFailure_) return false;
      return Fail(d.path, std::string(key), why);
    }
    c.fields.push_back(std::move(f));
  }
  d.components.push_back(std::move(c));
  return true;
}

bool ObjectParser::ParseChildren(const JsonValue& j, ObjectDesc& d) {
  const JsonValue* it = j.find("children");
  if (!it) return true;
  if (!it->isArray()) return Fail(d.path, "children", "expected an array, got " + JsonEcho(*it));
  if (it->size() > kMaxSceneEntries)
    return Fail(d.path, "children", std::to_string(it->size()) + " children, more than the " +
                                        std::to_string(kMaxSceneEntries) + " an object may have");
  d.children.reserve(d.children.size() + it->size());
  for (size_t k = 0; k < it->size(); ++k) {
    auto child = ParseObject((*it)[k], d.path, k);
    if (!child) return false;
    d.children.push_back(std::move(child));
  }
  return true;
}

// The components' vectors are final once an object's own components are read, so pointers
// into them stay good until the whole file is done.
void ObjectParser::CollectFixups(ObjectDesc& d, size_t firstComponent) {
  for (size_t k = firstComponent; k < d.components.size(); ++k)
    for (auto& f : d.components[k].fields) CollectFixups(f.value, d, f.info->name);
}

void ObjectParser::CollectFixups(ValueDesc& v, const ObjectDesc& holder, const std::string& field) {
  if (v.kind == FieldKind::Template && !v.path.empty() && !v.prototype) {
    // The stack has the outermost instance first, so it is copied in reverse. It must be a copy,
    // as the stack is unwound before the fixups are settled.
    std::vector<const ObjectDesc*> scopes(scopeStack_.rbegin(), scopeStack_.rend());
    fixups_.push_back({&v, &holder, std::move(scopes), field});
  }
  for (auto& e : v.list) CollectFixups(e, holder, field);
}

bool ObjectParser::ResolvePrototypes(const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                     bool isTemplateFile) {
  for (auto& f : fixups_) {
    // A template file adds its root as the outermost scope and passes no roots, while a scene
    // passes its roots as a last resort.
    Fixup withRoot = f;
    if (isTemplateFile && !roots.empty()) withRoot.scopes.push_back(roots.front().get());
    if (!ResolveFixup(withRoot, isTemplateFile ? std::vector<std::shared_ptr<ObjectDesc>>{} : roots))
      return false;
  }
  fixups_.clear();
  return true;
}

bool ObjectParser::ResolveFixup(const Fixup& f, const std::vector<std::shared_ptr<ObjectDesc>>& roots) {
  const std::string& path = f.value->path;
  // For Turret/Barrel, head is Turret and rest is Barrel. For a bare Turret, find gives npos, so
  // head is the whole path and rest is empty.
  std::string_view head = std::string_view(path).substr(0, path.find('/'));
  std::string_view rest = head.size() < path.size() ? std::string_view(path).substr(head.size() + 1) : "";
  std::shared_ptr<const ObjectDesc> hit;
  bool isScopeRoot = false;
  // If head names the scope itself, rest is looked up below it; failing that, the full path is
  // tried below the same scope before moving outwards.
  for (const ObjectDesc* s : f.scopes) {
    if (head == s->name || (!s->prototypeName.empty() && head == s->prototypeName)) {
      if (rest.empty()) {
        // The scope is the holder or contains it, so naming the scope can only end in the error
        // below, and searching on is pointless.
        isScopeRoot = true;
        break;
      }
      if ((hit = FindDescBelow(*s, rest))) break;
    }
    if ((hit = FindDescBelow(*s, path))) break;
  }
  if (!hit && !isScopeRoot) hit = FindDescInRoots(roots, path);
  if (!hit && !isScopeRoot)
    return Fail(f.holder->path, f.field, "no object '@" + path + "' to use as a template");
  // An object that holds a copy of itself (or of a parent, or of something that holds it)
  // would never be freed.
  if (isScopeRoot || DescOwns(*hit, f.holder))
    return Fail(f.holder->path, f.field,
                "'@" + path + "' leads back to this object; a template cannot contain its user");
  // Writes straight into the queued value inside the holder's component; the shared pointer then
  // keeps the found object alive.
  f.value->prototype = std::move(hit);
  return true;
}

}  // namespace sr
