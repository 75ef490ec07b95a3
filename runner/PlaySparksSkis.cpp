/*
 * Restarts the spark system of one side on request; a side with no system set is ignored.
 */
#include "runner/PlaySparksSkis.h"

#include "platform/particles/ParticleSystem.h"

namespace runner {
void PlaySparksSkis::Register(platform::engine::ClassBuilder<PlaySparksSkis>& b) {
  b.Method("PlayParticle", &PlaySparksSkis::PlayParticle);
  b.Ref("parLeft", &PlaySparksSkis::parLeft);
  b.Ref("parRight", &PlaySparksSkis::parRight);
}

void PlaySparksSkis::PlayParticle(bool isLeft) {
  platform::particles::ParticleSystem* sparks = isLeft ? parLeft : parRight;
  if (!sparks) return;
  // Stopping first lets a touch during a running burst start it again.
  sparks->Stop();
  sparks->Play();
}
}  // namespace runner
