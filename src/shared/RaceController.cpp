/*
 * Resolves a component to its race controller through a runtime cast.
 */
#include "shared/RaceController.h"

#include "platform/Component.h"

namespace sr {

RaceController* RaceController::Of(Component* c) { return dynamic_cast<RaceController*>(c); }

}  // namespace sr
