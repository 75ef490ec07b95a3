#pragma once
// What draws a headless run's frames when they are wanted (a recording, --record): the executable
// gives the headless runner one that draws off-screen with the desktop renderer.

#include <string>

namespace platform::engine {
class Engine;
}  // namespace platform::engine

namespace app {

class GameSession;

class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  // Once the session has started; false with `error` when nothing can be drawn here.
  virtual bool Open(GameSession& session, int width, int height, std::string* error) = 0;
  virtual void Draw(platform::engine::Engine& engine, double frameSeconds) = 0;  // after each frame
  virtual void Finish() = 0;  // after the last frame: what is still on its way is handed over
};

}  // namespace app
