/*
 * Turns what a component asks for into work for the current Runtime: timed calls, cancels and
 * sequences are forwarded with the component as owner, and do nothing when no runtime exists.
 * IsInvoking is then false.
 */
#include "platform/Component.h"

#include "engine/runtime/Runtime.h"
#include "platform/Event.h"
#include "platform/SceneObject.h"

namespace sr {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // OnDisable answers only an OnEnable that was delivered, so a component switched off before it
  // woke hears nothing.
  if (!enabled && rt_.enableNotified) {
    rt_.enableNotified = false;
    OnDisable();
  } else if (enabled && object_ && object_->activeInHierarchy()) {
    if (Runtime* rt = Runtime::Current()) rt->WakeTree(*object_);
  }
}

void Component::ScheduleCall(std::string_view name, float delay, std::function<void()> fn) {
  if (Runtime* rt = Runtime::Current()) rt->ScheduleCall(*this, name, delay, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  if (Runtime* rt = Runtime::Current()) rt->CancelCalls(*this, name, false);
}

void Component::CancelInvoke() {
  if (Runtime* rt = Runtime::Current()) rt->CancelCalls(*this, {}, true);
}

bool Component::IsInvoking(std::string_view name) const {
  Runtime* rt = Runtime::Current();
  return rt && rt->HasCall(*this, name);
}

void Component::StartSequence(TimedSequence sequence) {
  if (Runtime* rt = Runtime::Current()) rt->StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
  if (Runtime* rt = Runtime::Current()) rt->StopSequences(*this);
}

void Event::Invoke() const {
  // Iterates over a copy, since a callback may change bindings_ while the loop runs. A binding
  // whose target is gone is skipped.
  const std::vector<Binding> copy = bindings_;
  for (const Binding& b : copy) {
    if (b.hasTarget) {
      if (Component* c = b.target.get(); c && b.call) b.call(*c);
    } else if (b.listener) {
      b.listener();
    }
  }
}

}  // namespace sr
