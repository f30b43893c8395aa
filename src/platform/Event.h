#pragma once
// A list of bindings run together: button clicks, a finish line's "entered" event. Scene files
// bind component methods by name with an int, a string or no argument.
#include <functional>
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace sr {

class Component;

class Event {
 public:
  struct Binding {
    Ref<Component> target;  // empty for code listeners
    bool hasTarget = false;
    std::function<void(Component&)> call;
    std::function<void()> listener;
    std::string label;  // "Target:Component.Method(arg)", for logs
  };

  void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
  void AddListener(std::function<void()> fn) {
    Binding b;
    b.listener = std::move(fn);
    bindings_.push_back(std::move(b));
  }
  void Clear() { bindings_.clear(); }
  size_t size() const { return bindings_.size(); }
  bool empty() const { return bindings_.empty(); }
  const std::vector<Binding>& bindings() const { return bindings_; }

  // A binding may remove objects or even this event's owner: work on a copy, and skip targets
  // that are gone.
  void Invoke() const;

 private:
  std::vector<Binding> bindings_;
};

}  // namespace sr
