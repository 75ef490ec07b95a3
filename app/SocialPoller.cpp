/*
 * Forwards the engine's start-of-frame hook to the network's Poll.
 */
#include "app/SocialPoller.h"

#include "platform/social/SocialNetwork.h"

namespace app {

void SocialPoller::BeginFrame() { network.Poll(); }

}  // namespace app
