/*
 * Registers only the box's own size; Collider::StaticClass registers center and isTrigger.
 */
#include "platform/physics/BoxCollider.h"

namespace platform::physics {

void BoxCollider::Register(engine::ClassBuilder<BoxCollider>& b) { b.Field("size", &BoxCollider::size); }

}  // namespace platform::physics
