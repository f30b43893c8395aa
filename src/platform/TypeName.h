#pragma once
#include <string>
#include <typeinfo>

namespace sr {
namespace detail {
template <class T> std::string& TypeNameSlot() {
  static std::string name;
  return name;
}
}  // namespace detail

// The registered name of a component type (its C++ name when it was never registered).
template <class T> const std::string& ComponentTypeName() {
  std::string& n = detail::TypeNameSlot<T>();
  if (n.empty()) n = typeid(T).name();
  return n;
}
}  // namespace sr
