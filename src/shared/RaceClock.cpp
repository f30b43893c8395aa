/*
 * Resolves a component to its race clock through a runtime cast.
 */
#include "shared/RaceClock.h"

#include "platform/Component.h"

namespace sr {

RaceClock* RaceClock::Of(Component* c) { return dynamic_cast<RaceClock*>(c); }

}  // namespace sr
