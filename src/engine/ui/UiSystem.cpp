/*
 * Turns touches, keys and input script actions into presses, clicks, slider moves and text edits
 * on the widgets of a laid-out scene. It works in two steps: PollInput rebuilds the layout, routes
 * the touches and only queues what they mean, then DeliverUiEvents runs that queue, the script
 * actions, the focused widget's keys and the buttons' own keys, in that order. The second step
 * reads the layout built by the first. Fingers, keys and scripts share one count of holds per
 * button, so overlapping presses reach the button as a single down and up. Widgets are kept in
 * Refs and tested again before use, since a handler may remove them.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/runtime/EngineAccess.h"
#include "engine/runtime/Runtime.h"
#include "platform/Camera.h"

namespace sr {
namespace {

// Buttons and sliders can be greyed out; other widgets count as interactable, and null does not.
bool Interactable(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* s = dynamic_cast<const Slider*>(c)) return s->interactable;
  return c != nullptr;
}

Vec2 CenterOf(const SceneObject& o) {
  if (auto* r = o.GetComponent<RectTransform>()) return r->rectCenter();
  return {Screen::width() * 0.5f, Screen::height() * 0.5f};
}

}  // namespace

void UiSystem::Layout() {
  Runtime* rt = Runtime::Current();
  layout_.Build(rt ? rt->activeScene() : nullptr, {Screen::width(), Screen::height()});
}

void UiSystem::PollInput() {
  Layout();
  // Captures of fingers that vanished (the input was reset) let go of their widgets.
  for (auto it = captures_.begin(); it != captures_.end();) {
    bool alive = std::any_of(input_.allTouches().begin(), input_.allTouches().end(),
                             [&](const TouchRecord& t) { return t.touch.fingerId == it->finger; });
    if (!alive) {
      // Only an Up is queued, with no Click: the button is let go without being triggered.
      if (auto* b = dynamic_cast<Button*>(it->widget.get())) pending_.push_back({Act::Up, b});
      it = captures_.erase(it);
    } else {
      ++it;
    }
  }
  for (const TouchRecord& t : input_.allTouches()) RouteTouch(t);
  bool hover = layout_.HitTest(input_.mousePosition()) >= 0;
  // A captured finger keeps the pointer over the UI even after it slides off its widget.
  if (hover || !captures_.empty() || layout_.modal()) input_.SetPointerOverUi(true);
  input_.SetGameInputBlocked(layout_.modal());
}

// Moves and releases go to the widget the finger landed on, not the one now under it. A touch
// without a capture is ignored here.
void UiSystem::RouteTouch(const TouchRecord& t) {
  if (t.touch.phase == TouchPhase::Began) {
    Began(t);
    return;
  }
  auto it = std::find_if(captures_.begin(), captures_.end(),
                         [&](const Capture& c) { return c.finger == t.touch.fingerId; });
  if (it == captures_.end()) return;
  Component* w = it->widget.get();
  if (auto* b = dynamic_cast<Button*>(w)) EngineAccess::SetPointerPosition(*b, t.touch.position);
  if (auto* s = dynamic_cast<Slider*>(w); s && s->interactable && t.touch.phase == TouchPhase::Moved)
    pending_.push_back({Act::Slide, s, SliderValueAt(*s, t.touch.position)});
  if (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled) {
    Ended(t, *it);
    captures_.erase(it);
  }
}

void UiSystem::Began(const TouchRecord& t) {
  if (t.capturedByUi) return;
  Vec2 p = t.touch.position;
  int hit = layout_.HitTest(p);
  int wi = hit >= 0 ? layout_.WidgetFor(hit) : -1;
  Component* w = wi >= 0 ? layout_.nodes()[wi].widget() : nullptr;
  // Queued ahead of the new press, so onEndEdit has run before a button pressed by the same touch
  // reacts. Touching the field being edited does not end its edit. The target is null because
  // EndEdit works on focus_.
  if (focus_ && dynamic_cast<InputField*>(focus_.get()) && w != focus_.get()) pending_.push_back({Act::EndEdit, nullptr});
  if (hit < 0) {
    if (layout_.modal()) input_.CaptureTouch(t.touch.fingerId);  // a modal canvas takes every finger
    return;
  }
  input_.CaptureTouch(t.touch.fingerId);
  if (!w) return;  // a panel: it swallows the press, nothing more
  captures_.push_back({t.touch.fingerId, w});
  if (auto* b = dynamic_cast<Button*>(w)) {
    EngineAccess::SetPointerPosition(*b, p);
    pending_.push_back({Act::Down, b});
  } else if (auto* s = dynamic_cast<Slider*>(w)) {
    if (s->interactable) pending_.push_back({Act::Slide, s, SliderValueAt(*s, p)});
  } else if (auto* f = dynamic_cast<InputField*>(w)) {
    pending_.push_back({Act::Focus, f});
  }
}

// Up is queued before Click. The click needs a real end of the touch inside the button: a
// cancelled touch, a finger that slid off, or a button no longer in the layout gives only the Up.
void UiSystem::Ended(const TouchRecord& t, Capture& c) {
  auto* b = dynamic_cast<Button*>(c.widget.get());
  if (!b) return;
  pending_.push_back({Act::Up, b});
  int node = layout_.IndexOf(&b->object());
  bool inside = node >= 0 && layout_.nodes()[node].Contains(t.touch.position);
  if (t.touch.phase == TouchPhase::Ended && inside) pending_.push_back({Act::Click, b});
}

// Maps the x position to a value. A track from 100 to 300 that is 20 high has an inset of 10 and a
// span of 180, so x = 200 gives f = 0.5, and a range of 0 to 10 gives 5. Positions beyond the ends
// clamp. A slider missing from the layout keeps its value.
float UiSystem::SliderValueAt(const Slider& s, Vec2 p) const {
  int node = layout_.IndexOf(&s.object());
  if (node < 0) return s.value;
  const UiNode& n = layout_.nodes()[node];
  // The knob sits inside the track, half its height in from each end.
  float inset = (n.max.y - n.min.y) * 0.5f;
  float span = (n.max.x - n.min.x) - 2 * inset;
  float f = span > 0 ? Clamp01((p.x - n.min.x - inset) / span) : 0;
  return s.minValue + f * (s.maxValue - s.minValue);
}

void UiSystem::DeliverUiEvents() {
  // The queue is moved out first, so a handler that leads to pending_ being changed or cleared
  // does not disturb the loop.
  std::vector<Pending> work = std::exchange(pending_, {});
  for (const Pending& p : work) Run(p);
  RunScriptActions();
  Keyboard();
  KeyButtons();
}

void UiSystem::Run(const Pending& p) {
  Component* c = p.target.get();
  switch (p.act) {
    case Act::Down:
      if (auto* b = dynamic_cast<Button*>(c)) HoldDown(*b);
      break;
    case Act::Up:
      if (auto* b = dynamic_cast<Button*>(c)) HoldUp(*b);
      break;
    case Act::Click:
      if (auto* b = dynamic_cast<Button*>(c)) b->Click();
      break;
    case Act::Slide:
      if (auto* s = dynamic_cast<Slider*>(c)) s->SetValue(p.value);
      break;
    case Act::Focus:
      if (c) SetFocus(c, false);
      break;
    case Act::EndEdit:
      EndEdit();
      break;
  }
}

// PointerDown is sent for the first hold only. With a finger and a key on one button the count
// reaches 2, and PointerUp waits until both have let go.
void UiSystem::HoldDown(Button& b) {
  auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.button.get() == &b; });
  if (it != holds_.end()) {
    ++it->count;
    return;
  }
  holds_.push_back({&b, 1});
  b.PointerDown();
}

void UiSystem::HoldUp(Button& b) {
  auto it = std::find_if(holds_.begin(), holds_.end(), [&](const Hold& h) { return h.button.get() == &b; });
  if (it == holds_.end()) {
    b.PointerUp();
    return;
  }
  if (--it->count > 0) return;
  // Erased before the call, because a handler may change holds_ and leave the iterator invalid.
  holds_.erase(it);
  b.PointerUp();
}

void UiSystem::FullPress(Button& b) {
  // Either pointer handler may destroy the button, so the Ref is tested before each further call.
  Ref<Button> keep(&b);
  HoldDown(b);
  if (keep) HoldUp(b);
  if (keep) b.Click();
}

void UiSystem::SetFocus(Component* c, bool fromKeyboard) {
  if (focus_.get() == c) {
    // Focusing the same widget again can turn the focus mark on, but not off.
    focusVisible_ = focusVisible_ || fromKeyboard;
    return;
  }
  if (auto* f = dynamic_cast<InputField*>(focus_.get())) f->SetFocused(false);
  focus_ = Ref<Component>(c);
  focusVisible_ = fromKeyboard;
  if (auto* f = dynamic_cast<InputField*>(c)) f->SetFocused(true);
}

void UiSystem::EndEdit() {
  auto* f = dynamic_cast<InputField*>(focus_.get());
  if (!f) return;
  f->SetFocused(false);
  // Focus is dropped before the handler runs, so onEndEdit sees the field already closed.
  focus_.reset();
  f->onEndEdit.Invoke();
}

bool UiSystem::wantsTextInput() const { return dynamic_cast<InputField*>(focus_.get()) != nullptr; }

// Forgets everything tied to the old scene without sending any pointer or edit events.
void UiSystem::BeforeSceneUnload() {
  captures_.clear();
  holds_.clear();
  keyHolds_.clear();
  badKeysReported_.clear();
  pending_.clear();
  focus_.reset();
  focusVisible_ = false;
}

void UiSystem::RunScriptActions() {
  for (const UiAction& a : input_.TakeUiActions()) RunScriptAction(a);
}

void UiSystem::RunScriptAction(const UiAction& a) {
  auto fail = [&](const std::string& why) {
    input_.ReportError("input script line " + std::to_string(a.line) + ": " + a.path + ": " + why);
  };
  Runtime* rt = Runtime::Current();
  Scene* scene = rt ? rt->activeScene() : nullptr;
  SceneObject* o = scene ? scene->FindPath(a.path) : nullptr;
  if (!o) return fail("no such object in the scene");
  if (!o->activeInHierarchy()) return fail("the object is hidden");
  // Under a modal canvas, a script can reach only what a finger could.
  if (int node = layout_.IndexOf(o); layout_.modal() && (node < 0 || !layout_.TakesInput(layout_.nodes()[node])))
    return fail("covered by a modal canvas (an ad is on screen)");
  using T = InputEvent::Type;
  if (a.type == T::UiSlide) {
    auto* s = o->GetComponent<Slider>();
    if (!s || !s->enabled()) return fail("has no slider");
    if (s->interactable) s->SetValue(a.value);
    return;
  }
  // A click on an input field means focusing it; other actions go on to look for a button.
  if (auto* f = o->GetComponent<InputField>(); f && a.type == T::UiClick) {
    SetFocus(f, false);
    return;
  }
  auto* b = o->GetComponent<Button>();
  if (!b || !b->enabled()) return fail("has no button");
  EngineAccess::SetPointerPosition(*b, CenterOf(*o));
  // A greyed button takes the press and does nothing, as it would under a finger.
  if (a.type == T::UiClick) FullPress(*b);
  else if (a.type == T::UiPress) HoldDown(*b);
  else {
    Ref<Button> keep(b);
    HoldUp(*b);
    if (keep) b->Click();
  }
}

void UiSystem::Keyboard() {
  // Focus is dropped when the widget has left the layout or no longer takes input.
  if (focus_) {
    int node = layout_.IndexOf(&focus_->object());
    if (node < 0 || !layout_.TakesInput(layout_.nodes()[node])) SetFocus(nullptr, false);
  }
  if (auto* f = dynamic_cast<InputField*>(focus_.get())) {
    // Typed text goes in before Enter is looked at, so letters arriving in the same frame are part
    // of the finished edit.
    if (!input_.typedText().empty()) f->AppendText(input_.typedText());
    for (int i = 0; i < input_.backspaces(); ++i) f->Backspace();
    if (input_.keyDown(Key::Enter) || input_.keyDown(Key::Escape)) EndEdit();
    if (input_.keyDown(Key::Tab)) MoveFocus(input_.key(Key::LeftShift) || input_.key(Key::RightShift) ? -1 : 1);
    return;
  }
  if (input_.keyDown(Key::Tab)) MoveFocus(input_.key(Key::LeftShift) || input_.key(Key::RightShift) ? -1 : 1);
  Component* c = focus_.get();
  if (!c) return;
  if (auto* b = dynamic_cast<Button*>(c); b && input_.keyDown(Key::Enter)) FullPress(*b);
  if (auto* s = dynamic_cast<Slider*>(c); s && s->interactable) {
    // An arrow key moves the slider by a twentieth of its range: 0.5 for a range of 0 to 10.
    float step = (s->maxValue - s->minValue) * 0.05f;
    if (input_.keyDown(Key::Left)) s->SetValue(s->value - step);
    if (input_.keyDown(Key::Right)) s->SetValue(s->value + step);
  }
  if (input_.keyDown(Key::Escape)) SetFocus(nullptr, false);
}

// Searches the nodes from last to first, so the later one wins when two buttons share a key. An
// unknown key name is reported once per button until the scene unloads.
Button* UiSystem::ButtonForKey(Key k) {
  const auto& nodes = layout_.nodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    Button* b = it->button;
    if (!b || !b->enabled() || b->keys.empty()) continue;
    for (const std::string& name : b->keys) {
      Key named = KeyFromName(name);
      if (named == k) return b;
      if (named != Key::Unknown) continue;
      if (std::none_of(badKeysReported_.begin(), badKeysReported_.end(), [&](auto& r) { return r.get() == b; })) {
        badKeysReported_.emplace_back(b);
        input_.ReportError("Button on " + b->object().path() + ": keys: no key named '" + name + "'");
      }
    }
  }
  return nullptr;
}

// Typing into a field keeps its letters: no key presses a button meanwhile.
void UiSystem::KeyButtons() {
  for (auto it = keyHolds_.begin(); it != keyHolds_.end();) {
    if (input_.key(it->key) && it->button) {
      ++it;
      continue;
    }
    Ref<Button> b = it->button;
    // Removed before HoldUp and Click run, so the loop's iterator is already past this entry.
    it = keyHolds_.erase(it);
    if (!b) continue;
    HoldUp(*b);
    // Released over a button that went away (its panel closed) is no click, as for a finger.
    if (b && layout_.IndexOf(&b->object()) >= 0) b->Click();
  }
  // Placed after the releases, so a key held since before typing began still lets its button go.
  if (wantsTextInput()) return;
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key k = static_cast<Key>(i);
    if (!input_.keyDown(k)) continue;
    Button* b = ButtonForKey(k);
    if (!b) continue;
    keyHolds_.push_back({k, b});
    HoldDown(*b);
  }
}

void UiSystem::MoveFocus(int step) {
  std::vector<Component*> order;
  for (const UiNode& n : layout_.nodes())
    if (Component* w = n.widget(); w && Interactable(w) && layout_.TakesInput(n)) order.push_back(w);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focus_.get());
  // With nothing focused, the start is chosen so that Tab lands on the first widget and Shift+Tab
  // on the last. For three widgets, -1 + 1 gives 0, and 0 - 1 wraps to 2.
  int i = it == order.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - order.begin());
  int n = static_cast<int>(order.size());
  SetFocus(order[((i + step) % n + n) % n], true);
}

}  // namespace sr
