#pragma once
// A small scene that exercises the engine until the game's own scenes take over: a component that
// counts frames and physics steps, a repeating delayed call and a routine.

namespace engine {
class Engine;
}

namespace app {

void RegisterDemoScene(engine::Engine& engine);

}  // namespace app
