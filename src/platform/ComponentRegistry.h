#pragma once
// One table per component type: its scene-file fields by exact name and its bindable methods.
// Next to each class:
//   SR_REGISTER_COMPONENT(GameManagerForChapter) {
//     r.Field("startingpanel", &GameManagerForChapter::startingpanel);
//     r.Numbered("Moneyprice", &GameManagerForChapter::Moneyprice);   // Moneyprice1..N
//     r.Method("WintheGame", &GameManagerForChapter::WintheGame);
//   }
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/Template.h"

namespace sr {

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, ObjectRef, ComponentRef, Template, Event, List };
const char* FieldKindName(FieldKind k);

// The part of a field value that is written out in the file: a scalar, a string or a vector.
struct PlainValue {
  FieldKind kind = FieldKind::Int;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Vec2 v2;
  Vec3 v3;
  Color color;
};

// A value as the loader hands it over, already converted to the field's kind.
struct FieldValue : PlainValue {
  Ref<SceneObject> object;   // ObjectRef, and ComponentRef's object
  Ref<Component> component;  // ComponentRef when the file named the component
  Template tmpl;
  Event event;
  std::vector<FieldValue> list;
};

enum class ArgKind { None, Int, String };
struct BindingArg {
  ArgKind kind = ArgKind::None;
  int i = 0;
  std::string s;
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  FieldKind element = FieldKind::Int;  // for lists
  std::string refType;                 // for component references: the expected type, for messages
  // Returns false with a reason when the value does not fit (a component of the wrong type).
  std::function<bool(Component&, const FieldValue&, std::string& why)> set;
};

struct MethodInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const BindingArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  ComponentHooks hooks;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* FindField(std::string_view n) const {
    for (auto& f : fields) if (f.name == n) return &f;
    return nullptr;
  }
  const MethodInfo* FindMethod(std::string_view n) const {
    for (auto& m : methods) if (m.name == n) return &m;
    return nullptr;
  }
};

// The table of registered types. It lives in the engine; this header only declares it, so the
// many files that register a type do not compile the table's code.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  void Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;
  // Creates a registered component on obj (not yet woken: the caller runs the lifecycle).
  std::unique_ptr<Component> Create(const TypeInfo& t, SceneObject& obj) const;

 private:
  ComponentRegistry() = default;
  struct Table;
  Table& table() const;
};

namespace detail {
template <class> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class> struct IsVector : std::false_type {};
template <class U> struct IsVector<std::vector<U>> : std::true_type { using Element = U; };

template <class M> constexpr FieldKind KindOf() {
  if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
  else if constexpr (std::is_same_v<M, Ref<SceneObject>>) return FieldKind::ObjectRef;
  else if constexpr (IsRef<M>::value) return FieldKind::ComponentRef;
  else if constexpr (std::is_same_v<M, Template>) return FieldKind::Template;
  else if constexpr (std::is_same_v<M, Event>) return FieldKind::Event;
  else if constexpr (IsVector<M>::value) return FieldKind::List;
  else static_assert(sizeof(M) == 0, "field type not supported by scene files");
}

template <class M> bool Assign(M& out, const FieldValue& v, std::string& why) {
  if constexpr (std::is_same_v<M, bool>) out = v.b;
  else if constexpr (std::is_same_v<M, int>) out = v.i;
  else if constexpr (std::is_same_v<M, float>) out = v.f;
  else if constexpr (std::is_same_v<M, std::string>) out = v.s;
  else if constexpr (std::is_same_v<M, Vec2>) out = v.v2;
  else if constexpr (std::is_same_v<M, Vec3>) out = v.v3;
  else if constexpr (std::is_same_v<M, Color>) out = v.color;
  else if constexpr (std::is_same_v<M, Ref<SceneObject>>) out = v.object;
  else if constexpr (IsRef<M>::value) {
    using U = typename IsRef<M>::Target;
    U* found = nullptr;
    if (Component* c = v.component.get()) {
      found = dynamic_cast<U*>(c);
      if (!found) { why = "component " + c->typeName() + " is not a " + ComponentTypeName<U>(); return false; }
    } else if (SceneObject* o = v.object.get()) {
      found = o->GetComponent<U>();
      if (!found) { why = "object " + o->path() + " has no " + ComponentTypeName<U>(); return false; }
    }
    out = Ref<U>(found);
  } else if constexpr (std::is_same_v<M, Template>) out = v.tmpl;
  else if constexpr (std::is_same_v<M, Event>) out = v.event;
  else if constexpr (IsVector<M>::value) {
    out.clear();
    out.reserve(v.list.size());  // a road's points run to thousands: no doubling slack kept
    for (auto& e : v.list) {
      typename IsVector<M>::Element x{};
      if (!Assign(x, e, why)) return false;
      out.push_back(std::move(x));
    }
  }
  return true;
}

template <class M> std::string RefTypeOf() {
  if constexpr (IsRef<M>::value && !std::is_same_v<M, Ref<SceneObject>>)
    return ComponentTypeName<typename IsRef<M>::Target>();
  else if constexpr (IsVector<M>::value) return RefTypeOf<typename IsVector<M>::Element>();
  else return {};
}
template <class M> constexpr FieldKind ElementKindOf() {
  if constexpr (IsVector<M>::value) return KindOf<typename IsVector<M>::Element>();
  else return FieldKind::Int;
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M> TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = detail::KindOf<M>();
    f.element = detail::ElementKindOf<M>();
    f.refType = detail::RefTypeOf<M>();
    f.set = [member](Component& c, const FieldValue& v, std::string& why) {
      return detail::Assign(static_cast<T&>(c).*member, v, why);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Bounds what a file may ask of the field just registered: check returns "" for a value the
  // component can sensibly build with, else what is wrong, which the loader reports with the
  // file, the object and the field.
  TypeBuilder& Limit(std::function<std::string(const FieldValue&)> check) {
    FieldInfo& f = info_.fields.back();
    f.set = [set = std::move(f.set), check = std::move(check)](Component& c, const FieldValue& v, std::string& why) {
      why = check(v);
      return why.empty() && set(c, v, why);
    };
    return *this;
  }

  // An array held in code as one member but named in files as prefix1 .. prefixN, or
  // prefix1suffix .. prefixNsuffix ("level7minute").
  template <class E, size_t N> TypeBuilder& Numbered(const std::string& prefix, std::array<E, N> T::*member, int first = 1,
                                                     const std::string& suffix = {}) {
    for (size_t k = 0; k < N; ++k) {
      FieldInfo f;
      f.name = prefix + std::to_string(first + static_cast<int>(k)) + suffix;
      f.kind = detail::KindOf<E>();
      f.refType = detail::RefTypeOf<E>();
      f.set = [member, k](Component& c, const FieldValue& v, std::string& why) {
        return detail::Assign((static_cast<T&>(c).*member)[k], v, why);
      };
      info_.fields.push_back(std::move(f));
    }
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*m)()) {
    info_.methods.push_back({std::move(name), ArgKind::None,
                             [m](Component& c, const BindingArg&) { (static_cast<T&>(c).*m)(); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(int)) {
    info_.methods.push_back({std::move(name), ArgKind::Int,
                             [m](Component& c, const BindingArg& a) { (static_cast<T&>(c).*m)(a.i); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(std::string)) {
    info_.methods.push_back({std::move(name), ArgKind::String,
                             [m](Component& c, const BindingArg& a) { (static_cast<T&>(c).*m)(a.s); }});
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
    info_.methods.push_back({std::move(name), ArgKind::String,
                             [m](Component& c, const BindingArg& a) { (static_cast<T&>(c).*m)(a.s); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};


template <class T>
bool RegisterComponentType(const char* name, void (*describe)(TypeBuilder<T>&)) {
  detail::TypeNameSlot<T>() = name;
  TypeInfo info;
  info.name = name;
  info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.hooks = HooksOf<T>();
  TypeBuilder<T> b(info);
  describe(b);
  ComponentRegistry::Get().Add(std::move(info));
  return true;
}

}  // namespace sr

#define SR_REGISTER_COMPONENT(T)                                                   \
  static void SrDescribe_##T(::sr::TypeBuilder<T>& r);                             \
  [[maybe_unused]] static const bool sr_registered_##T =                           \
      ::sr::RegisterComponentType<T>(#T, &SrDescribe_##T);                         \
  static void SrDescribe_##T([[maybe_unused]] ::sr::TypeBuilder<T>& r)
