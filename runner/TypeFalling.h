#pragma once
// The kind of crash a frontal hit on an obstacle causes.

enum class TypeFalling : int {
  front = 0,
  back = 1,
  backScene = 2,
  policeCatch = 3,
};
