#include "scenery/PlayAudioOnEnable.h"

#include "core/Modules.h"

namespace scenery {
// The game's effect pool picks the player (a free one, else the first) and honours the sound setting.
void PlayAudioOnEnable::OnEnable() { core::Modules::PlayAudioClipFree(core::Modules::audioBonusText, false); }
}  // namespace scenery
