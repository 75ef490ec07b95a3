/*
 * Registers the runner's component classes with the engine, one RegisterClass call per class. Each
 * class shown here brings its own kClassName and a static Register, which lists the methods and
 * fields to be reached by name, so this code needs only the types.
 */
#include "runner/RegisterRunnerClasses.h"

#include "runner/AddChangeMesh.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/CallAniRandom.h"
#include "runner/CameraController.h"
#include "runner/ChangeMeshHoverboard.h"
#include "runner/CheckUseSkis.h"
#include "runner/DestroyParticle.h"
#include "runner/EffectUpScore.h"
#include "runner/HeroController.h"
#include "runner/HighItemsController.h"
#include "runner/ItemInformation.h"
#include "runner/MagnetController.h"
#include "runner/MoveToMagnet.h"
#include "runner/PlayParticle.h"
#include "runner/PlaySparksSkis.h"
#include "platform/engine/Behaviour.h"

namespace runner {
// A new component class needs its header included above and a line here before it can be found by
// name. Renaming a class's kClassName changes the name that scene data and scripts have to use.
void RegisterRunnerClasses() {
  platform::engine::RegisterClass<HighItemsController>();
  platform::engine::RegisterClass<HeroController>();
  platform::engine::RegisterClass<CameraController>();
  platform::engine::RegisterClass<CheckUseSkis>();
  platform::engine::RegisterClass<ChangeMeshHoverboard>();
  platform::engine::RegisterClass<AddChangeMesh>();
  platform::engine::RegisterClass<BarrierController>();
  platform::engine::RegisterClass<BarrierInformation>();
  platform::engine::RegisterClass<ItemInformation>();
  platform::engine::RegisterClass<MagnetController>();
  platform::engine::RegisterClass<MoveToMagnet>();
  platform::engine::RegisterClass<PlayParticle>();
  platform::engine::RegisterClass<DestroyParticle>();
  platform::engine::RegisterClass<PlaySparksSkis>();
  platform::engine::RegisterClass<EffectUpScore>();
  platform::engine::RegisterClass<CallAniRandom>();
}
}  // namespace runner
