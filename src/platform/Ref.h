/*
 * Maps handles to live objects through one shared table of slots. An Object takes a slot when
 * constructed and releases it when destroyed, while a Ref stores just the slot's index and
 * generation and looks the object up again at each use. Refs therefore own nothing and keep
 * nothing alive.
 */
#pragma once
// Weak, generational handles. Every scene object and component owns one slot; a Ref to a
// removed one reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sr {

class Object;

struct HandleId {
  uint32_t index = 0;
  uint32_t generation = 0;
  friend bool operator==(HandleId, HandleId) = default;
};

class HandleTable {
 public:
  static HandleId Allocate(Object* target) {
    auto& t = Get();
    uint32_t index;
    if (!t.free_.empty()) {
      index = t.free_.back();
      t.free_.pop_back();
    } else {
      index = static_cast<uint32_t>(t.slots_.size());
      t.slots_.push_back({});
    }
    t.slots_[index].target = target;
    return {index, t.slots_[index].generation};
  }
  static void Release(HandleId id) {
    auto& t = Get();
    if (id.index == 0 || id.index >= t.slots_.size()) return;
    Slot& s = t.slots_[id.index];
    if (s.generation != id.generation) return;
    s.target = nullptr;
    // Outdates the handles already given out before the slot is reused: after {1, 1} is released,
    // the next object there gets {1, 2} and the old handle resolves to null.
    ++s.generation;
    t.free_.push_back(id.index);
  }
  static Object* Resolve(HandleId id) {
    auto& t = Get();
    if (id.index >= t.slots_.size()) return nullptr;
    const Slot& s = t.slots_[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }
  static size_t LiveCount() { return Get().slots_.size() - 1 - Get().free_.size(); }

 private:
  struct Slot {
    Object* target = nullptr;
    uint32_t generation = 1;
  };
  HandleTable() { slots_.push_back({nullptr, 0}); }  // index 0 is the null handle
  static HandleTable& Get() {
    static HandleTable table;
    return table;
  }
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

class Object {
 public:
  Object() : handle_(HandleTable::Allocate(this)) {}
  // A copied handle would let two objects claim one slot, and the first destroyed would release it
  // for both.
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { HandleTable::Release(handle_); }
  HandleId handle() const { return handle_; }

 private:
  HandleId handle_;
};

// T is SceneObject or a Component type.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->handle() : HandleId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Object* o = HandleTable::Resolve(id_);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  // The Ref must not be empty here; test it first, as with the arrow operator.
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return get() == nullptr; }
  void reset() { id_ = {}; }
  HandleId id() const { return id_; }
  // Compares handles, not objects: a Ref whose target was removed reads as empty, yet differs from
  // a default Ref.
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  HandleId id_;
};

}  // namespace sr
