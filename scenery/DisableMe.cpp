#include "scenery/DisableMe.h"

void DisableMe::Register(engine::ClassBuilder<DisableMe>& b) { b.Method("DisableObjects", &DisableMe::DisableObjects); }

void DisableMe::DisableObjects() { GetObject().SetActive(false); }
