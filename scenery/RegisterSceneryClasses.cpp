/*
 * Hands the scenery component classes to the engine's class registry, one call per class. A new
 * component needs both its include and its own line in this function to be registered with the
 * rest.
 */
#include "scenery/RegisterSceneryClasses.h"

#include "scenery/AutoDisableMe.h"
#include "scenery/ChangeImageClick.h"
#include "scenery/DisableMe.h"
#include "scenery/Gradient.h"
#include "scenery/PlayAudioOnEnable.h"
#include "scenery/RotateParticleSpeed.h"
#include "scenery/RotateQuads.h"
#include "scenery/RotateSkyBox.h"
#include "scenery/RotateZModels.h"
#include "scenery/ShadowFixed.h"
#include "platform/engine/Behaviour.h"

namespace scenery {
void RegisterSceneryClasses() {
  platform::engine::RegisterClass<RotateSkyBox>();
  platform::engine::RegisterClass<RotateQuads>();
  platform::engine::RegisterClass<RotateZModels>();
  platform::engine::RegisterClass<RotateParticleSpeed>();
  platform::engine::RegisterClass<ShadowFixed>();
  platform::engine::RegisterClass<Gradient>();
  // This class declares no Register of its own, having no fields or named methods to expose.
  platform::engine::RegisterClass<PlayAudioOnEnable>();
  platform::engine::RegisterClass<AutoDisableMe>();
  platform::engine::RegisterClass<DisableMe>();
  platform::engine::RegisterClass<ChangeImageClick>();
}
}  // namespace scenery
