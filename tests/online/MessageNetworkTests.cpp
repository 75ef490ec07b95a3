// The room-list dialog against a room service that answers when the test says so: refusals reach the
// dialog later than the request, and only the request the dialog still waits for may show one.

#include "core/GameIdentity.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "meta/AllLanguages.h"
#include "online/MessageNetwork.h"
#include "online/NetworkMagnager.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/core/GameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace online::test {
namespace {

using platform::rooms::CurrentRoomInfo;
using platform::rooms::RoomListInfo;
using platform::rooms::RoomPlayerInfo;
using platform::rooms::RoomServiceListener;

// A connected room service whose requests wait for the test to answer them.
class FakeRooms : public platform::rooms::RoomService {
 public:
  void AddListener(RoomServiceListener* l) override { listeners.push_back(l); }
  void RemoveListener(RoomServiceListener* l) override { std::erase(listeners, l); }
  void Poll() override {}
  void ForgetBestRegion() override {}
  // Returns true only when it was disconnected: exchange gives back the old flag, so a second
  // Connect reports false.
  bool Connect(const std::string&) override { return !std::exchange(connected, true); }
  void Disconnect() override { connected = false; }
  bool IsConnected() const override { return connected; }
  bool InLobby() const override { return connected && !inRoom; }
  bool InRoom() const override { return inRoom; }
  bool IsMaster() const override { return inRoom; }
  int PingMs() const override { return 20; }
  std::uint32_t LocalActor() const override { return inRoom ? 1 : 0; }
  const std::vector<RoomListInfo>& RoomList() const override { return rooms; }
  std::optional<CurrentRoomInfo> CurrentRoom() const override {
    if (!inRoom) return std::nullopt;
    return CurrentRoomInfo{roomName, 1, 2, true};
  }
  const std::vector<RoomPlayerInfo>& Players() const override { return players; }
  bool SetRoomOpen(bool) override { return inRoom; }
  bool CreateRoom(const std::string& name, int) override { return Ask("create " + name); }
  bool JoinRandomRoom() override { return Ask("random"); }
  bool JoinRoom(const std::string& name) override { return Ask("join " + name); }
  // Only notes the wish. inRoom stays true until the test clears it and tells the listeners
  // OnLeftRoom, so the time between asking and leaving can be observed.
  bool LeaveRoom() override {
    if (!inRoom) return false;
    requests.push_back("leave");
    return true;
  }
  std::uint32_t CreateNetworkObject(const std::string&, platform::rooms::RoomVector3, platform::rooms::RoomQuaternion) override {
    return 0;
  }
  bool DestroyNetworkObject(std::uint32_t) override { return false; }
  void RegisterRpc(std::uint32_t, const std::string&, std::vector<platform::rooms::RoomValueType>, platform::rooms::RpcHandler) override {}
  void UnregisterView(std::uint32_t) override {}
  bool SendRpc(std::uint32_t, const std::string&, platform::rooms::RpcTarget, std::vector<platform::rooms::RoomValue>) override {
    return true;
  }
  void SetStreamHandler(std::uint32_t, platform::rooms::StreamHandler) override {}

  // Walks a copy, since a listener that adds or removes itself while handling the event would
  // invalidate iterators into listeners.
  void Tell(const std::function<void(RoomServiceListener&)>& event) {
    for (RoomServiceListener* l : std::vector<RoomServiceListener*>(listeners)) event(*l);
  }
  // The state changes before the event goes out, so a listener that asks for InRoom or CurrentRoom
  // inside OnJoinedRoom sees the new room.
  void Enter(const std::string& name) {
    inRoom = true;
    roomName = name;
    Tell([](RoomServiceListener& l) { l.OnJoinedRoom(); });
  }

  bool connected = true, inRoom = false;
  std::string roomName;
  std::vector<RoomListInfo> rooms;
  std::vector<RoomPlayerInfo> players;
  std::vector<std::string> requests;  // what the game asked, in order

 private:
  // Records the request even when it is turned down. The result says only whether it was accepted,
  // which needs a connection and no current room; the outcome comes later through Tell or Enter.
  bool Ask(std::string request) {
    requests.push_back(std::move(request));
    return connected && !inRoom;
  }
  std::vector<RoomServiceListener*> listeners;
};

class MessageNetworkTest : public core::test::GameFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(meta::AllLanguages::Load(PLOVANTIX_TEST_CONTENT, 300, &error)) << error;
    ASSERT_TRUE(core::SaveLoadData::LoadSettings(PLOVANTIX_TEST_CONTENT, &error)) << error;
    // The process id keeps test processes running side by side out of each other's settings, and
    // remove_all clears what an earlier run with the same id left behind.
    dir = std::filesystem::temp_directory_path() / ("plovantix-rooms-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    store = platform::store::SettingsStore::Open(dir.string(), core::GameIdentity::kStoreApplicationId);
    // SetCurrent takes a plain pointer and store keeps the ownership, so TearDown clears the
    // current store before it frees this one, and deletes the directory last.
    platform::store::SettingsStore::SetCurrent(store.get());
    core::Modules::indexLanguage = 0;
    NetworkMagnager::SetRoomService(&rooms);
    box = e.CreateObject("NetworkBox");
    dialog = box->AddComponent<MessageNetwork>();
    dialog->panelNetwork = e.CreateObject("Network", box);
    dialog->panelRanking = e.CreateObject("Ranking", box);
    dialog->quickMessageBox = e.CreateObject("QuickMessage", box);
    dialog->textContentMessage = e.CreateObject("Text", dialog->quickMessageBox)->AddComponent<platform::ui::Text>();
    dialog->inputNamePlay = Input("InputPlay");
    dialog->inputNameRoom = Input("InputRoom");
    dialog->messageRoomBox = e.CreateObject("RoomBox");
    dialog->messageRoomBox->SetActive(false);
    // Names that are not blank are in place before the dialog opens; the refusal test presses
    // create without typing any, and a blank name would stop its request.
    core::Modules::namePlayOnline = "Play417";
    core::Modules::nameRoomOnline = "Room12";
    e.Frame(1.0f / 60);
    dialog->CallStart();
  }
  void TearDown() override {
    NetworkMagnager::SetRoomService(nullptr);
    platform::store::SettingsStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(dir);
  }

  platform::ui::InputField* Input(const char* name) {
    platform::engine::Object* o = e.CreateObject(name, dialog->panelNetwork);
    auto* field = o->AddComponent<platform::ui::InputField>();
    field->textComponent = e.CreateObject("Text", o)->AddComponent<platform::ui::Text>();
    // The same colour as ink in the blank-name test, which takes any other value for the warning
    // colour.
    field->textComponent->SetColor({0.1f, 0.1f, 0.15f, 1});
    return field;
  }
  std::string Message() const {
    return dialog->quickMessageBox->ActiveSelf() ? dialog->textContentMessage->GetText() : "<none>";
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) e.Frame(1.0f / 60);
  }

  std::filesystem::path dir;
  std::unique_ptr<platform::store::SettingsStore> store;
  FakeRooms rooms;
  // Declared after rooms and so destroyed before it: the dialog, created through the engine, is
  // gone before the service it listens to.
  platform::engine::Engine e;
  platform::engine::Object* box = nullptr;
  MessageNetwork* dialog = nullptr;
};

// These must match the loaded content for language index 0 word for word, because the tests
// compare the text shown.
const std::string kNameExists = "Room name already exists, please enter another name!";
const std::string kNoRoom = "No room is found at this time, please create a new room!";
const std::string kStarted = "The race was started in this room, please choose another room!";

// The dialog shows a refusal only while it waits for that kind of request. Closing the list or
// opening the ranking ends the wait, and a refusal of another kind does not match it: after
// ButtonJoinSelect a create failure shows nothing, while a join failure shows kStarted.
TEST_F(MessageNetworkTest, ARefusalShowsOnlyForTheRequestTheOpenListStillWaitsFor) {
  const auto createFails = [](RoomServiceListener& l) { l.OnCreateRoomFailed("name taken"); };
  const auto joinFails = [](RoomServiceListener& l) { l.OnJoinRoomFailed("room full"); };
  const auto randomFails = [](RoomServiceListener& l) { l.OnJoinRandomFailed("no room"); };
  const struct {
    const char* what;
    std::function<void(MessageNetwork&)> before;  // the player's actions before the answer
    std::function<void(RoomServiceListener&)> answer;
    std::string shown;
  } cases[] = {
      {"create refused", [](MessageNetwork& d) { d.ButtonCreateRoom(); }, createFails, kNameExists},
      {"random join refused", [](MessageNetwork& d) { d.ButtonJoinRandom(); }, randomFails, kNoRoom},
      {"join refused", [](MessageNetwork& d) { d.ButtonJoinSelect("Room 7"); }, joinFails, kStarted},
      {"refused after the list closed",
       [](MessageNetwork& d) {
         d.ButtonJoinSelect("Room 7");
         d.ButtonCloseBox();
       },
       joinFails, "<none>"},
      {"refused after the ranking tab opened",
       [](MessageNetwork& d) {
         d.ButtonCreateRoom();
         d.ButtonRanking();
       },
       createFails, "<none>"},
      {"the find dialog's random join fails", [](MessageNetwork&) {}, randomFails, "<none>"},
      {"another request's refusal", [](MessageNetwork& d) { d.ButtonJoinSelect("Room 7"); }, createFails, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one dialog, and some leave it closed or on the ranking, so it is shown and
    // started afresh each time.
    box->SetActive(true);
    dialog->CallStart();
    c.before(*dialog);
    rooms.Tell(c.answer);
    EXPECT_EQ(Message(), c.shown);
    // A refusal is answered once: the same event again shows nothing new.
    dialog->HideQuickMessage();
    rooms.Tell(c.answer);
    EXPECT_EQ(Message(), "<none>");
  }
}

// The first check falls at 54 frames, 0.9 seconds, and the second at 66, 1.1 seconds, so the
// message has to vanish between them.
TEST_F(MessageNetworkTest, AMessageShowsForASecond) {
  dialog->ButtonJoinRandom();
  rooms.Tell([](RoomServiceListener& l) { l.OnJoinRandomFailed("no room"); });
  Run(0.9f);
  EXPECT_EQ(Message(), kNoRoom);
  Run(0.2f);
  EXPECT_EQ(Message(), "<none>");
}

// Names are cleaned before they are sent: outer spaces go, inner runs shrink to one, and
// characters such as the semicolon are dropped, so "Lane;9" is requested as "Lane9". A blank name,
// the player's or the room's, stops the request and marks only its own field.
TEST_F(MessageNetworkTest, BlankNamesStopTheRequestAndTurnRedForASecond) {
  const platform::engine::Color ink{0.1f, 0.1f, 0.15f, 1};
  const struct {
    std::string player, room;
    bool asks;
    std::string request;
    bool playerRed, roomRed;
  } cases[] = {
      {"   ", "Rumble", false, "", true, false},                     // only spaces is blank
      {"Ann", "  ", false, "", false, true},
      {"  Ann  Lee ", " Rumble  Lane ", true, "create Rumble Lane", false, false},  // kept trimmed
      {"Ann;Bob\x01", "Lane;9", true, "create Lane9", false, false},                 // and cleaned
      {"abcdefghijklmnopqrstuvwxyz", "Lane", true, "create Lane", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player + " / " + c.room);
    rooms.requests.clear();
    dialog->inputNamePlay->SetText(c.player);
    dialog->inputNameRoom->SetText(c.room);
    dialog->ButtonCreateRoom();
    EXPECT_EQ(rooms.requests, c.asks ? std::vector<std::string>{c.request} : std::vector<std::string>{});
    // Compares against ink only, so this tells whether the colour changed, not which colour it
    // became.
    EXPECT_EQ(dialog->inputNamePlay->textComponent->GetColor() == ink, !c.playerRed);
    EXPECT_EQ(dialog->inputNameRoom->textComponent->GetColor() == ink, !c.roomRed);
    Run(1.1f);
    EXPECT_EQ(dialog->inputNamePlay->textComponent->GetColor(), ink) << "the colour comes back";
    EXPECT_EQ(dialog->inputNameRoom->textComponent->GetColor(), ink);
    // Ends the wait of a row that did ask, so the next row starts with no request outstanding.
    rooms.Tell([](RoomServiceListener& l) { l.OnCreateRoomFailed("taken"); });
  }
  // Left by the last row: 26 letters were typed and 24 are kept, so y and z are cut.
  EXPECT_EQ(core::Modules::namePlayOnline, "abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(core::Modules::nameRoomOnline, "Lane");
  EXPECT_EQ(core::SaveLoadData::LoadData("NetworkNamePlay", true), "abcdefghijklmnopqrstuvwx") << "and saved";
}

// OnJoinedRoom reaches each listener whoever asked for the room, so the dialog has to tell its own
// join from another's by whether it is waiting for one.
TEST_F(MessageNetworkTest, TheRoomDialogOpensForItsOwnRoomOnly) {
  // The find dialog's room is none of this dialog's business.
  rooms.Enter("Room ABC123");
  EXPECT_FALSE(dialog->messageRoomBox->ActiveSelf());
  // The fake does not leave by itself, so the flag is cleared by hand, before the event, to keep
  // state and event in step.
  rooms.inRoom = false;
  rooms.Tell([](RoomServiceListener& l) { l.OnLeftRoom(); });

  dialog->ButtonJoinSelect("Rumble Lane");
  rooms.Enter("Rumble Lane");
  EXPECT_TRUE(dialog->messageRoomBox->ActiveSelf());
  rooms.inRoom = false;
  rooms.Tell([](RoomServiceListener& l) { l.OnLeftRoom(); });
  EXPECT_FALSE(dialog->messageRoomBox->ActiveSelf()) << "leaving the room brings the list back";

  // A join that lands after the list closed leaves the room again.
  rooms.requests.clear();
  dialog->ButtonJoinSelect("Rumble Lane");
  dialog->ButtonCloseBox();
  rooms.Enter("Rumble Lane");
  EXPECT_FALSE(dialog->messageRoomBox->ActiveSelf());
  // LeaveRoom records nothing outside a room, so the "leave" here must have come after Enter, as
  // the answer to OnJoinedRoom, and not from ButtonCloseBox.
  EXPECT_EQ(rooms.requests, (std::vector<std::string>{"join Rumble Lane", "leave"}));
}

}  // namespace
}  // namespace online::test
