#include "engine/input/InputSystem.h"

#include "engine/runtime/EngineAccess.h"
#include "platform/Time.h"

namespace sr {

bool InputSystem::LoadScript(const std::string& path, std::string& error) {
  InputScript s;
  if (!s.Load(path, error)) return false;
  SetScript(std::move(s));
  return true;
}

void InputSystem::PollInput() {
  state_.BeginFrame(Time::unscaledDeltaTime());
  if (pump_) pump_(state_);
  // Script times are on the game's clock that a pause does not stop, so a script can press
  // Resume; headless runs tick it by a fixed step, which keeps replays exact.
  if (script_) script_->Pump(EngineAccess::TimeState().realTime, state_);
  state_.ApplyQueued();
}

}  // namespace sr
