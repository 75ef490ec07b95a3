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

void RegisterRunnerClasses() {
  engine::RegisterClass<HighItemsController>();
  engine::RegisterClass<HeroController>();
  engine::RegisterClass<CameraController>();
  engine::RegisterClass<CheckUseSkis>();
  engine::RegisterClass<ChangeMeshHoverboard>();
  engine::RegisterClass<AddChangeMesh>();
  engine::RegisterClass<BarrierController>();
  engine::RegisterClass<BarrierInformation>();
  engine::RegisterClass<ItemInformation>();
  engine::RegisterClass<MagnetController>();
  engine::RegisterClass<MoveToMagnet>();
  engine::RegisterClass<PlayParticle>();
  engine::RegisterClass<DestroyParticle>();
  engine::RegisterClass<PlaySparksSkis>();
  engine::RegisterClass<EffectUpScore>();
  engine::RegisterClass<CallAniRandom>();
}
