/*
 * Searches loaded object descriptions by name or path and tests whether one description owns
 * another. Look-ups return shared pointers, so a result stays alive independently of the tree it
 * came from. The ownership test follows children and also the prototypes held in component fields,
 * including those nested in lists.
 */
#include "engine/scenefile/DescLookup.h"

#include <algorithm>

#include "engine/scenefile/SceneFile.h"

namespace sr {

namespace {

std::shared_ptr<const ObjectDesc> FindChild(const ObjectDesc& d, std::string_view name) {
  for (auto& c : d.children)
    if (c->name == name) return c;
  return nullptr;
}

std::shared_ptr<const ObjectDesc> FindDepthFirst(const ObjectDesc& d, std::string_view name) {
  for (auto& c : d.children) {
    if (c->name == name) return c;
    if (auto f = FindDepthFirst(*c, name)) return f;
  }
  return nullptr;
}

// Takes one direct child per segment; a missing segment makes cur null, which ends the loop and is
// the result. An empty path returns the starting description.
std::shared_ptr<const ObjectDesc> WalkDown(std::shared_ptr<const ObjectDesc> cur, std::string_view path) {
  while (cur && !path.empty()) {
    size_t slash = path.find('/');
    cur = FindChild(*cur, path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur;
}

}  // namespace

// The root itself is never a match. A bare "Wheel" is found at any depth, but in "Body/Wheel" Body
// must be a direct child of root and Wheel a direct child of Body.
std::shared_ptr<const ObjectDesc> FindDescBelow(const ObjectDesc& root, std::string_view path) {
  if (path.find('/') == std::string_view::npos) return FindDepthFirst(root, path);
  size_t slash = path.find('/');
  auto first = FindChild(root, path.substr(0, slash));
  return WalkDown(first, path.substr(slash + 1));
}

std::shared_ptr<const ObjectDesc> FindDescInRoots(const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                                  std::string_view path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  if (slash == std::string_view::npos) {
    for (auto& r : roots)
      if (r->name == head) return r;
    for (auto& r : roots)
      if (auto f = FindDepthFirst(*r, head)) return f;
    return nullptr;
  }
  // A root whose name fits but lacks the rest of the path doesn't end the search; a later root of
  // the same name may have it.
  for (auto& r : roots)
    if (r->name == head)
      if (auto f = WalkDown(r, path.substr(slash + 1))) return f;
  return nullptr;
}

namespace {

bool Owns(const ObjectDesc& from, const ObjectDesc* node, std::vector<const ObjectDesc*>& seen);

// A field value can hold a prototype, a list of further values, or both, so lists are searched
// recursively.
bool ValueOwns(const ValueDesc& v, const ObjectDesc* node, std::vector<const ObjectDesc*>& seen) {
  if (v.prototype && Owns(*v.prototype, node, seen)) return true;
  for (auto& e : v.list)
    if (ValueOwns(e, node, seen)) return true;
  return false;
}

bool Owns(const ObjectDesc& from, const ObjectDesc* node, std::vector<const ObjectDesc*>& seen) {
  if (&from == node) return true;
  // Prototypes can be shared or lead back to a description already visited. Skipping those keeps
  // the walk finite, and loses nothing because their contents are already being checked.
  if (std::find(seen.begin(), seen.end(), &from) != seen.end()) return false;
  seen.push_back(&from);
  for (auto& c : from.components)
    for (auto& f : c.fields)
      if (ValueOwns(f.value, node, seen)) return true;
  for (auto& c : from.children)
    if (Owns(*c, node, seen)) return true;
  return false;
}

}  // namespace

bool DescOwns(const ObjectDesc& from, const ObjectDesc* node) {
  std::vector<const ObjectDesc*> seen;
  return Owns(from, node, seen);
}

}  // namespace sr
