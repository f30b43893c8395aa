#pragma once
// Finding descriptions by path, the same way the runtime finds objects: "A/B" walks down from a
// root, a bare name matches a root first and then any object, depth first.
#include <memory>
#include <string_view>
#include <vector>

namespace sr {

struct ObjectDesc;

// Within one object tree: "Body/Wheel" below root, or a bare name anywhere below it.
std::shared_ptr<const ObjectDesc> FindDescBelow(const ObjectDesc& root, std::string_view path);
std::shared_ptr<const ObjectDesc> FindDescInRoots(const std::vector<std::shared_ptr<ObjectDesc>>& roots,
                                                  std::string_view path);
// Whether from owns node: as itself, a descendant, or through the prototypes its template fields
// hold. A prototype that owns its holder would keep itself alive for ever.
bool DescOwns(const ObjectDesc& from, const ObjectDesc* node);

}  // namespace sr
