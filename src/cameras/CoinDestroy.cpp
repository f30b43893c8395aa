/*
 * Start passes the whole object, not just this component, to Scenes::Destroy.
 */
#include "cameras/CoinDestroy.h"

#include "platform/ComponentRegistry.h"
#include "platform/Scenes.h"

namespace sr {

void CoinDestroy::Start() { Scenes::Destroy(&object()); }

SR_REGISTER_COMPONENT(CoinDestroy) {}

}  // namespace sr
