#include "scenery/PlayAudioOnEnable.h"

#include "core/Modules.h"

// The game's effect pool picks the player (a free one, else the first) and honours the sound setting.
void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }
