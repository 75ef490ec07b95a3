#pragma once
// The live view of an online race, on each of the two networked senders. The own copy (writing) takes
// a frame of the live-view camera's render target ten times a second while the race runs and the ping
// is at most 500 ms, and encodes it as JPEG; the room service's stream then sends the newest frame
// once. The opponent's copy (reading) decodes what arrives, within the frame's size, into the picture
// shown in the live panel. Frames are never queued: a slow connection thins the stream out.

#include "online/NetworkMagnager.h"
#include "platform/engine/Behaviour.h"
#include "platform/render/Rect.h"
#include "platform/rooms/RoomValue.h"

#include <cstdint>
#include <memory>

namespace platform::ui {
class RawImage;
}  // namespace platform::ui
namespace platform::render {
class RenderTexture;
class Texture2D;
}  // namespace platform::render
namespace platform::data {
class Jpeg;
}  // namespace platform::data
namespace platform::rooms {
class RoomStream;
}  // namespace platform::rooms

namespace online {
class SendViewEnemyNew : public platform::engine::Behaviour<SendViewEnemyNew> {
 public:
  static constexpr const char* kClassName = "SendViewEnemyNew";
  static void Register(platform::engine::ClassBuilder<SendViewEnemyNew>& b);

  static constexpr std::size_t kMaxFrameBytes = 32u << 10;  // a received frame larger than this is refused unread

  SendViewEnemyNew();
  SendViewEnemyNew(const SendViewEnemyNew& other);  // the settings; a copy makes its own pictures
  ~SendViewEnemyNew() override;

  void CallStart();        // makes the frame picture; a sender starts producing frames
  void UpdateSendImage();  // every 0.1 s on the sender
  void OnStream(platform::rooms::RoomStream& stream);  // the service's serialisation call
  void OnDestroy() override;  // the service stops calling it

  std::shared_ptr<platform::render::RenderTexture> myRender;  // what the live-view camera draws (the sender's)
  platform::ui::RawImage* myImage = nullptr;              // where received frames show
  int widthImage = 60, heighImage = 80;             // a frame's size in pixels (portrait)
  bool isWriting = true;                            // this copy sends (own) or receives (the opponent's)
  int maxPing = 500;                                // milliseconds; above it no frame is produced
  std::shared_ptr<platform::render::Texture2D> sendImage, receiveImage;
  platform::rooms::RoomBytes byteImage;                    // the last encoded or received frame
  bool statusSend = false;                          // a new encoded frame waits to be sent
  platform::render::Rect rectImage{0, 0, 60, 80};

  std::uint32_t view = 0;                            // its networked object's view number
  platform::rooms::RoomService* service = nullptr;          // the one that calls OnStream; not owned
  NetworkMagnager::LiveCounters* counters = nullptr; // the match manager's, for the dump

 private:
  std::unique_ptr<platform::data::Jpeg> jpeg;             // made with the pictures, buffers kept between frames
  std::uint64_t readVersion = 0;                    // the render target's frame taken last
  bool started = false;
};
}  // namespace online
