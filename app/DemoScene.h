#pragma once
// A small scene that exercises the engine until the game's own scenes take over: a component that
// counts frames and physics steps, a repeating delayed call and a routine.

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace app {

void RegisterDemoScene(platform::engine::Engine& engine);

}  // namespace app
