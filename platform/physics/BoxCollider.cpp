#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::Register(ClassBuilder<BoxCollider>& b) { b.Field("size", &BoxCollider::size); }

}  // namespace engine
