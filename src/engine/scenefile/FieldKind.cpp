/*
 * Gives each field kind a readable name.
 */
#include "platform/ComponentRegistry.h"

namespace sr {

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "Vec2";
    case FieldKind::Vec3: return "Vec3";
    case FieldKind::Color: return "Color";
    case FieldKind::ObjectRef: return "object reference";
    case FieldKind::ComponentRef: return "component reference";
    case FieldKind::Template: return "template";
    case FieldKind::Event: return "event";
    case FieldKind::List: return "list";
  }
  // Reached only by a value outside the listed kinds. Leaving out a default case lets compilers
  // warn when a new kind has no name here.
  return "?";
}

}  // namespace sr
