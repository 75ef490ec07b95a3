// The live view's networked senders and the start of the race.
#include "online/NetworkMagnager.h"

#include "core/Modules.h"
#include "core/PageMainGame.h"
#include "online/MessageNetwork.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

#include <string>

namespace online {
namespace {
// Appended to a template's name to form the object name that OnNetworkObjectCreated expects.
constexpr const char* kCloneSuffix = "(Clone)";
}  // namespace

// Makes this phone's sending copy. The network object is requested first, and view 0 counts as
// failure, so no local copy is left behind when the service gives none.
platform::engine::Object* NetworkMagnager::CreateSender(platform::engine::Object* original) {
  if (!original || !service) return nullptr;
  const std::uint32_t view = service->CreateNetworkObject(original->Name(), {}, {});
  if (view == 0) return nullptr;
  platform::engine::Object* copy = GetObject().GetEngine().Instantiate(*original);
  copy->SetActive(true);
  auto* sender = copy->GetComponent<SendViewEnemyNew>();
  if (!sender) return copy;
  sender->view = view;
  sender->service = service;
  // Points into this manager, so the copy must not outlive it.
  sender->counters = &live;
  sender->myImage = imageShowLive;
  sender->isWriting = true;
  if (cameraRender) {
    // The target is made once and then reused, so the first sender's image size decides it for
    // later senders too.
    if (!cameraRender->TargetTexture()) {
      auto target = std::make_shared<platform::render::RenderTexture>(sender->widthImage, sender->heighImage);
      target->name = "LiveViewCamera";
      target->readBack = true;
      target->drawOnRequest = true;  // drawn only for the frames that are sent
      cameraRender->SetTargetTexture(std::move(target));
    }
    sender->myRender = cameraRender->TargetTexture();
  }
  // Called after the fields above are filled, so the component starts with its role, view and
  // render target in place.
  sender->CallStart();
  // The handler keeps a raw pointer to the component; DestroySenders unregisters the view before
  // it destroys the copy.
  service->SetStreamHandler(view, [sender](platform::rooms::RoomStream& stream) { sender->OnStream(stream); });
  return copy;
}

// Turns a copy made by OnNetworkObjectCreated into the reading end, listening on the other phone's
// view number. Without a copy or its component nothing is registered.
void NetworkMagnager::SetupReceiver(platform::engine::Object* copy, std::uint32_t view) {
  auto* receiver = copy ? copy->GetComponent<SendViewEnemyNew>() : nullptr;
  if (!receiver) return;
  receiver->view = view;
  receiver->service = service;
  receiver->counters = &live;
  receiver->myImage = imageShowLive;
  receiver->isWriting = false;
  receiver->CallStart();
  service->SetStreamHandler(view, [receiver](platform::rooms::RoomStream& stream) { receiver->OnStream(stream); });
}

void NetworkMagnager::DestroySenders() {
  platform::engine::Engine& e = GetObject().GetEngine();
  // Walks over the addresses of the two fields, so that each can be set to null after its object
  // is destroyed.
  for (platform::engine::Object** o : {&syncWrite, &syncRead}) {
    if (!*o) continue;
    if (auto* sender = (*o)->GetComponent<SendViewEnemyNew>()) {
      // Comes before Destroy because the registered handler still points to this component. A view
      // of 0 means that none was assigned.
      if (service && sender->view) service->UnregisterView(sender->view);
      sender->service = nullptr;
    }
    e.Destroy(*o);
    *o = nullptr;
  }
  remoteView = 0;
}

void NetworkMagnager::OnNetworkObjectCreated(const platform::rooms::NetworkObjectInfo& object) {
  // Only the other role's sender is expected, once: the master's on the joiner, the joiner's on the master.
  platform::engine::Object* original = service->IsMaster() ? tranSyncClient : tranSyncServer;
  // The owner's template and object name must both match, and a filled syncRead turns a second
  // announcement away.
  if (!original || object.templateName != original->Name() || object.name != original->Name() + kCloneSuffix ||
      syncRead || raceStarted) {
    // Built only so that Refuse can report the creation like any other call.
    platform::rooms::RemoteCall call;
    call.sender = object.owner;
    call.method = "create " + object.templateName;
    Refuse(call, "not the sender this phone waits for");
    return;
  }
  // The copy stays unconnected for now; SetupReceiver wires it to remoteView during the handshake.
  syncRead = GetObject().GetEngine().Instantiate(*original);
  syncRead->SetActive(true);
  remoteView = object.view;
}

void NetworkMagnager::OnNetworkObjectDestroyed(std::uint32_t view) {
  // Only the tracked sender is handled. remoteView is 0 when there is none, hence the separate
  // test for 0.
  if (view == 0 || view != remoteView || !syncRead) return;
  if (service) service->UnregisterView(view);
  GetObject().GetEngine().Destroy(syncRead);
  syncRead = nullptr;
  remoteView = 0;
}

// Reached through SendStartGame on both phones, after the handshake flags were checked.
void NetworkMagnager::StartRace() {
  // Set first: from here on the handshake handlers, kicks and new network objects are refused.
  raceStarted = true;
  raceStartedMs = WallClockMs();
  ++races;
  result.clear();
  raceState = "racing";
  if (cameraRender) cameraRender->GetObject().SetActive(true);
  core::Modules::startViewOnline = true;
  // The live panel shows from the start, so that a race decided in its first second has its result.
  if (core::Modules::panelViewEnemy) {
    // The panel is switched on before PrepareRace is called on its component.
    core::Modules::panelViewEnemy->SetActive(true);
    if (auto* panel = core::Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>()) panel->PrepareRace();
  }
  if (auto* page = GetObject().GetEngine().FindComponentOfType<core::PageMainGame>()) page->ClickPlayGame(false);
  if (messageFindBox) messageFindBox->SetActive(false);
  if (auto* rooms = messageNetworkBox ? messageNetworkBox->GetComponent<MessageNetwork>() : nullptr) rooms->CloseForRace();
}
}  // namespace online
