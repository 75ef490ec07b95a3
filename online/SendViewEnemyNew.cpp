/*
 * Carries small JPEG pictures of the race from one player's game to the other's. CallStart must
 * run first: it makes the codec and the one texture this side needs, chosen by isWriting. On the
 * sender a repeating timer fills byteImage and raises statusSend, and OnStream sends the bytes and
 * lowers the flag. On the receiver OnStream fills the same buffer, decodes it and puts the texture
 * into the panel.
 */
#include "online/SendViewEnemyNew.h"

#include "core/Modules.h"
#include "platform/data/Jpeg.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TestCard.h"
#include "platform/render/Texture2D.h"
#include "platform/rooms/RoomStream.h"
#include "platform/ui/RawImage.h"

namespace online {
void SendViewEnemyNew::Register(platform::engine::ClassBuilder<SendViewEnemyNew>& b) {
  b.Method("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage);
  b.Field("widthImage", &SendViewEnemyNew::widthImage);
  b.Field("heighImage", &SendViewEnemyNew::heighImage);
  b.Field("isWriting", &SendViewEnemyNew::isWriting);
  b.Field("maxPing", &SendViewEnemyNew::maxPing);
}

SendViewEnemyNew::SendViewEnemyNew() = default;
SendViewEnemyNew::~SendViewEnemyNew() = default;

// Leaves started, the codec and both textures at their defaults, so CallStart on the copy does its
// full work. The render target, service, view and counters are not taken over either and have to
// be set on the copy.
SendViewEnemyNew::SendViewEnemyNew(const SendViewEnemyNew& other)
    : platform::engine::Behaviour<SendViewEnemyNew>(other),
      myImage(other.myImage),
      widthImage(other.widthImage),
      heighImage(other.heighImage),
      isWriting(other.isWriting),
      maxPing(other.maxPing) {}

void SendViewEnemyNew::CallStart() {
  if (started) return;
  started = true;
  statusSend = false;
  rectImage = {0, 0, static_cast<float>(widthImage), static_cast<float>(heighImage)};
  jpeg = std::make_unique<platform::data::Jpeg>();
  auto frame = std::make_shared<platform::render::Texture2D>(widthImage, heighImage);
  byteImage.reserve(kMaxFrameBytes);
  if (isWriting) {
    sendImage = std::move(frame);
    if (myRender) {
      readVersion = myRender->Version();  // what it holds now is no frame of this race
      myRender->RequestDraw();            // the first frame is drawn now and taken in 0.1 s
    }
    InvokeRepeating(&SendViewEnemyNew::UpdateSendImage, 0.1f, 0.1f);
  } else {
    receiveImage = std::move(frame);
    receiveImage->name = "LiveView";
  }
}

void SendViewEnemyNew::UpdateSendImage() {
  if (!core::Modules::startViewOnline || !myRender || !service || service->PingMs() > maxPing) return;
  // An unchanged version means the requested draw has not happened yet; skipping it keeps the same
  // picture from being encoded twice.
  if (myRender->Version() != readVersion) {
    readVersion = myRender->Version();
    sendImage->ReadPixels(*myRender, rectImage, 0, 0);
    if (sendImage->EncodeToJpg(*jpeg, byteImage)) statusSend = true;
  }
  myRender->RequestDraw();  // the next frame, taken at the next call
}

void SendViewEnemyNew::OnStream(platform::rooms::RoomStream& stream) {
  if (!core::Modules::startViewOnline || !started) return;
  if (stream.IsWriting()) {
    if (!isWriting || !statusSend) return;
    statusSend = false;
    stream.SendNextBytes(byteImage);
    if (counters) ++counters->framesSent;
    return;
  }
  if (isWriting || !myImage) return;
  platform::data::JpegLimits limits;
  limits.maxWidth = widthImage;
  limits.maxHeight = heighImage;
  // The bounds come from this side's own settings, not from the received data: 60 by 80 by
  // default, so 4800 pixels.
  limits.maxPixels = static_cast<std::size_t>(widthImage) * static_cast<std::size_t>(heighImage);
  limits.maxInputBytes = kMaxFrameBytes;
  // Decoding is tried only when bytes were taken from the stream; a failure of either step counts
  // as one refused frame.
  if (!stream.ReceiveNextBytes(byteImage) || !receiveImage->LoadJpg(*jpeg, byteImage, limits)) {
    if (counters) ++counters->framesRefused;
    return;
  }
  if (myImage->GetTexture() != receiveImage) myImage->SetTexture(receiveImage);
  if (!counters) return;
  ++counters->framesReceived;
  if (auto card = platform::render::TestCard::Read(*receiveImage)) {
    // A negative lastCard means no card has been read yet. Cards 4, 7, 7 clear the flag at the
    // third, since a repeat is not an increase, and nothing here sets it again.
    if (counters->lastCard >= 0 && static_cast<long long>(*card) <= counters->lastCard) counters->cardsIncreasing = false;
    if (counters->firstCard < 0) counters->firstCard = *card;
    counters->lastCard = *card;
  }
}

void SendViewEnemyNew::OnDestroy() {
  // Unregisters while the pointer is still set; clearing it afterwards also makes any later
  // UpdateSendImage return early.
  if (service && view) service->UnregisterView(view);
  service = nullptr;
}
}  // namespace online
