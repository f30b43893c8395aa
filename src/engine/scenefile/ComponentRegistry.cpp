/*
 * Maps component type names to their descriptions and creates components from them. One shared
 * table, built on first use, serves every caller, and each description is allocated separately so
 * its address stays put as others are added.
 */
#include "platform/ComponentRegistry.h"

#include <map>

#include "engine/runtime/EngineAccess.h"

namespace sr {

struct ComponentRegistry::Table {
  // The transparent comparison lets Find search by string_view without building a string.
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
};

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

// Registration runs from static initialisers in any order: the table is made on first use.
ComponentRegistry::Table& ComponentRegistry::table() const {
  static Table t;
  return t;
}

void ComponentRegistry::Add(TypeInfo info) {
  auto p = std::make_unique<TypeInfo>(std::move(info));
  // Adding a name again destroys the earlier description, and pointers to it from Find or All then
  // dangle.
  table().types[p->name] = std::move(p);
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = table().types.find(name);
  return it == table().types.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> ComponentRegistry::All() const {
  std::vector<const TypeInfo*> v;
  for (auto& [k, t] : table().types) v.push_back(t.get());
  return v;
}

// The component is attached to its object before it is returned, but the caller owns it and must
// still add it to that object.
std::unique_ptr<Component> ComponentRegistry::Create(const TypeInfo& t, SceneObject& obj) const {
  auto c = t.create();
  EngineAccess::Attach(*c, obj, &t.name, t.hooks);
  return c;
}

}  // namespace sr
