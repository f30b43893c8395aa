#pragma once
// Step 2 of the frame: the input state is advanced one frame, then fed from the window's
// events (when there is a window) and from the input script (when one was given).
#include <functional>
#include <memory>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/runtime/Subsystem.h"

namespace sr {

class InputSystem : public Subsystem {
 public:
  using EventPump = std::function<void(InputState&)>;

  explicit InputSystem(InputState& state = InputState::Get()) : state_(state) {}

  void SetEventPump(EventPump pump) { pump_ = std::move(pump); }
  bool LoadScript(const std::string& path, std::string& error);
  void SetScript(InputScript script) { script_ = std::make_unique<InputScript>(std::move(script)); }
  bool hasScript() const { return script_ != nullptr; }
  bool scriptFinished() const { return !script_ || script_->finished(); }

  void PollInput() override;
  InputState& state() { return state_; }

 private:
  InputState& state_;
  EventPump pump_;
  std::unique_ptr<InputScript> script_;
};

}  // namespace sr
