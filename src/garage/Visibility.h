#pragma once
// Showing and hiding scene references that may be unset or already gone.
#include <cstddef>
#include <vector>

#include "platform/SceneObject.h"

namespace sr::garage {

inline void SetShown(const Ref<SceneObject>& o, bool shown) {
  if (SceneObject* p = o.get()) p->SetActive(shown);
}
// Entry i of a list the scene may have left short.
inline void SetShown(const std::vector<Ref<SceneObject>>& list, size_t i, bool shown) {
  if (i < list.size()) SetShown(list[i], shown);
}

}  // namespace sr::garage
