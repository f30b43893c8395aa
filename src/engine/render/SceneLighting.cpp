/*
 * Registers SceneLighting as a component and binds each listed sun, ambient, sky and fog member to
 * a string key; a misspelt key still compiles, so the strings have to be kept in step by hand.
 */
#include "platform/Light.h"

#include "platform/ComponentRegistry.h"

namespace sr {

SR_REGISTER_COMPONENT(SceneLighting) {
  r.Field("sunDirection", &SceneLighting::sunDirection);
  r.Field("sunColor", &SceneLighting::sunColor);
  r.Field("sunIntensity", &SceneLighting::sunIntensity);
  r.Field("ambientColor", &SceneLighting::ambientColor);
  r.Field("skyTopColor", &SceneLighting::skyTopColor);
  r.Field("skyHorizonColor", &SceneLighting::skyHorizonColor);
  r.Field("groundColor", &SceneLighting::groundColor);
  r.Field("fog", &SceneLighting::fog);
  r.Field("fogColor", &SceneLighting::fogColor);
  r.Field("fogStart", &SceneLighting::fogStart);
  r.Field("fogEnd", &SceneLighting::fogEnd);
}

}  // namespace sr
