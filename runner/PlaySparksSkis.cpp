#include "runner/PlaySparksSkis.h"

#include "platform/particles/ParticleSystem.h"

void PlaySparksSkis::Register(engine::ClassBuilder<PlaySparksSkis>& b) {
  b.Method("PlayParticle", &PlaySparksSkis::PlayParticle);
  b.Ref("parLeft", &PlaySparksSkis::parLeft);
  b.Ref("parRight", &PlaySparksSkis::parRight);
}

void PlaySparksSkis::PlayParticle(bool isLeft) {
  engine::ParticleSystem* sparks = isLeft ? parLeft : parRight;
  if (!sparks) return;
  sparks->Stop();
  sparks->Play();
}
