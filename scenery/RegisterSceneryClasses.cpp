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

void RegisterSceneryClasses() {
  engine::RegisterClass<RotateSkyBox>();
  engine::RegisterClass<RotateQuads>();
  engine::RegisterClass<RotateZModels>();
  engine::RegisterClass<RotateParticleSpeed>();
  engine::RegisterClass<ShadowFixed>();
  engine::RegisterClass<Gradient>();
  engine::RegisterClass<PlayAudioOnEnable>();
  engine::RegisterClass<AutoDisableMe>();
  engine::RegisterClass<DisableMe>();
  engine::RegisterClass<ChangeImageClick>();
}
