// Screenshots of the real executable (--screenshot FILE --frames N), each checked for what it claims to
// show: the loading bar filling, the menu's play button and its labelled buttons, the settings dialog,
// the shop's two panels, the characters page with its preview, house ads (a rewarded video, an interstitial),
// a run with its HUD, the pause dialog and the continuation offer after a crash. Every picture is taken twice: without any display (SDL's
// off-screen driver over EGL) and under an X server the test starts itself (Xvfb). Skipped, with the
// reason, where neither gives an OpenGL 3.3 context.

#include "RoomServerProcess.h"
#include "RoomTestPlayer.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app::test {
namespace {

// An X server of our own on a free display number, stopped with the test.
class XvfbServer {
 public:
  XvfbServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      std::freopen("/dev/null", "w", stderr);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return;
    }
    // Xvfb writes the display number it took once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      char c = 0;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display = ":" + number;
  }
  ~XvfbServer() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  std::string display;  // ":N", empty when the server could not start
 private:
  pid_t pid = -1;
};

enum class Display { None, Xvfb };
void PrintTo(Display d, std::ostream* os) { *os << (d == Display::None ? "no display" : "Xvfb"); }

struct Picture {
  int width = 0, height = 0;
  std::vector<std::array<unsigned char, 3>> pixels;  // from the top row down

  const std::array<unsigned char, 3>& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Pixels of the box [x0, x1) x [y0, y1) (from the top) that pass `test`.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  // Pixels of the box that differ from `other`'s.
  int Differences(const Picture& other, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += At(x, y) != other.At(x, y) ? 1 : 0;
    }
    return n;
  }
};

bool IsGreen(const std::array<unsigned char, 3>& p) { return p[1] > 170 && p[0] < 110 && p[2] < 120; }
bool IsBright(const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] > 200; }
bool IsYellow(const std::array<unsigned char, 3>& p) { return p[0] > 220 && p[1] > 170 && p[2] < 80; }
bool IsWhite(const std::array<unsigned char, 3>& p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool IsInk(const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 250; }
// The grey of the road under the sun: close to neutral, neither dark nor white.
bool IsRoadGrey(const std::array<unsigned char, 3>& p) {
  return std::abs(p[0] - p[1]) < 20 && std::abs(p[1] - p[2]) < 20 && p[1] > 90 && p[1] < 180;
}

bool Near(const std::array<unsigned char, 3>& p, const std::array<unsigned char, 3>& q, int tolerance) {
  return std::abs(p[0] - q[0]) <= tolerance && std::abs(p[1] - q[1]) <= tolerance && std::abs(p[2] - q[2]) <= tolerance;
}

// The most common colour of a box and the share of its pixels within a small tolerance of it.
double FlatShare(const Picture& picture, int x0, int y0, int x1, int y1, std::array<unsigned char, 3>* colour) {
  std::map<std::array<unsigned char, 3>, int> counts;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) ++counts[picture.At(x, y)];
  }
  const auto top = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
  *colour = top->first;
  const int near = picture.Count(x0, y0, x1, y1, [&](const auto& p) {
    return std::abs(p[0] - top->first[0]) <= 6 && std::abs(p[1] - top->first[1]) <= 6 && std::abs(p[2] - top->first[2]) <= 6;
  });
  return static_cast<double>(near) / ((x1 - x0) * (y1 - y0));
}

// The first run's script: the first-run guide and welcome bonus behind us, a tap on play at 3.5 s.
constexpr const char* kRunScript =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 set Modules.bonusFirst 1\n"
    "3.5 call PageMainGame.ClickPlayGame true\n";

class DesktopScreenshot : public ::testing::TestWithParam<Display> {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    folder = std::filesystem::temp_directory_path() / ("plovantix-screenshot-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (GetParam() == Display::Xvfb) {
      xvfb = std::make_unique<XvfbServer>();
      if (xvfb->display.empty()) GTEST_SKIP() << "Xvfb could not be started here";
    }
    if (Game("--has-desktop") != 0) {
      GTEST_SKIP() << (GetParam() == Display::Xvfb ? "Xvfb gives no OpenGL 3.3 context here"
                                                   : "no off-screen OpenGL 3.3 context here (EGL)");
    }
  }
  void TearDown() override {
    if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(folder);
  }

  // Runs the executable with this test's display (none: the option itself picks the off-screen driver).
  int Game(const std::string& arguments) {
    std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ";
    if (GetParam() == Display::Xvfb) env += "DISPLAY=" + xvfb->display + " ";
    // The probe has no --screenshot to choose the driver for it.
    else if (arguments == "--has-desktop") env += "SDL_VIDEODRIVER=offscreen ";
    const std::string command = env + PLOVANTIX_BINARY + " " + arguments + " >>" + (folder / "output.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Output() const {
    std::string text;
    if (std::FILE* f = std::fopen((folder / "output.txt").c_str(), "r")) {
      char buffer[512];
      while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
      std::fclose(f);
    }
    return text;
  }

  // Frame `frames` of a fresh game, played with `script` (may be empty), with the options `extra`. An
  // empty picture on failure.
  Picture Shot(long long frames, const std::string& script = "", const std::string& extra = "") {
    const std::string name = "shot" + std::to_string(++shots);
    const std::string png = (folder / (name + ".png")).string(), profile = (folder / (name + "-profile")).string();
    std::string arguments = "--profile " + profile + " --screenshot " + png + " --frames " + std::to_string(frames);
    if (!extra.empty()) arguments += " " + extra;
    if (!script.empty()) {
      const std::string path = (folder / (name + ".txt")).string();
      std::FILE* f = std::fopen(path.c_str(), "w");
      if (!f) return {};
      std::fputs(script.c_str(), f);
      std::fclose(f);
      arguments += " --script " + path;
    }
    Picture picture;
    if (Game(arguments) != 0) return picture;
    int channels = 0;
    unsigned char* data = stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3);
    if (!data) return {};
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    std::copy_n(data, picture.pixels.size() * 3, picture.pixels.front().data());
    stbi_image_free(data);
    return picture;
  }

  std::filesystem::path folder;
  std::unique_ptr<XvfbServer> xvfb;
  int shots = 0;
};

// The loading bar is the row 200 pixels above the bottom edge, 360 pixels wide from x = 60: dark where
// it is empty, bright (its colour changes as it fills) where it is full.
TEST_P(DesktopScreenshot, TheLoadingBarFillsWhileThePoolsAreBuilt) {
  const Picture early = Shot(70), later = Shot(100);
  ASSERT_FALSE(early.pixels.empty()) << Output();
  ASSERT_FALSE(later.pixels.empty()) << Output();
  EXPECT_EQ(early.width, 480);
  EXPECT_EQ(early.height, 800);
  const int filledEarly = early.Count(60, 600, 420, 601, IsBright), filledLater = later.Count(60, 600, 420, 601, IsBright);
  EXPECT_GT(filledEarly, 10) << "the bar has started";
  EXPECT_GT(filledLater, filledEarly + 20) << "and grows";
  EXPECT_LT(filledLater, 340) << "but is not full yet";
}

TEST_P(DesktopScreenshot, TheMenuShowsTheRoadAndItsPlayButton) {
  const Picture menu = Shot(420);
  ASSERT_FALSE(menu.pixels.empty()) << Output();
  // The yellow play button sits in the lower half; the top of the picture is not one flat colour.
  const int w = menu.width, h = menu.height;
  EXPECT_GT(menu.Count(0, h / 2, w, h, IsYellow), 10000);
  EXPECT_LT(menu.Count(0, 0, w, h / 2, IsYellow), 500);
  std::array<unsigned char, 3> colour;
  EXPECT_LT(FlatShare(menu, 0, 0, w, h / 4, &colour), 0.9);
  EXPECT_GT(menu.Count(0, h / 2, w, h, IsRoadGrey), w * h / 10) << "the road under the button";
}

// A button of the canvas (centre and size in canvas units, y up from the centre of the 480 x 800
// screen) as a box of the picture (from the top row).
struct Box {
  int x0, y0, x1, y1;
  Box(int cx, int cy, int w, int h) : x0(240 + cx - w / 2), y0(400 - cy - h / 2), x1(240 + cx + w / 2), y1(400 - cy + h / 2) {}
  int Area() const { return (x1 - x0) * (y1 - y0); }
};
template <class Test>
int CountIn(const Picture& p, const Box& b, Test test) { return p.Count(b.x0, b.y0, b.x1, b.y1, test); }

TEST_P(DesktopScreenshot, TheMenusButtonsCarryTheirLabels) {
  const Picture menu = Shot(420);
  ASSERT_FALSE(menu.pixels.empty()) << Output();
  // Each labelled button: mostly its own colour, with white letters across it.
  struct Button {
    const char* name;
    Box box;
    bool (*background)(const std::array<unsigned char, 3>&);
  };
  const auto orange = [](const std::array<unsigned char, 3>& p) { return p[0] > 200 && p[1] > 100 && p[1] < 180 && p[2] < 90; };
  const Button buttons[] = {
      {"missions", Box(-165, 230, 130, 56), IsGreen},
      {"challenge", Box(-165, 164, 130, 56), IsGreen},
      {"rate", Box(-105, -340, 100, 52), orange},
  };
  for (const Button& b : buttons) {
    EXPECT_GT(CountIn(menu, b.box, b.background), b.box.Area() / 2) << b.name << ": the button";
    EXPECT_GT(CountIn(menu, b.box, IsWhite), 60) << b.name << ": its label";
  }
  EXPECT_GT(CountIn(menu, Box(-195, -340, 64, 64), IsWhite), 600) << "the settings cog";
  EXPECT_GT(CountIn(menu, Box(0, -220, 320, 90), IsYellow), 10000) << "the play button";
}

TEST_P(DesktopScreenshot, TheSettingsDialogShowsItsLabelsValuesAndSlider) {
  const Picture menu = Shot(420), settings = Shot(420, "6 key escape\n");
  ASSERT_FALSE(menu.pixels.empty()) << Output();
  ASSERT_FALSE(settings.pixels.empty()) << Output();
  const Box panel(0, 0, 440, 740), labels(-75, 80, 230, 330), values(130, 136, 130, 220), title(0, 300, 320, 56);
  EXPECT_GT(settings.Differences(menu, panel.x0, panel.y0, panel.x1, panel.y1), panel.Area() / 2) << "it covers the menu";
  const auto dark = [](const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 150; };
  EXPECT_GT(CountIn(settings, panel, dark), panel.Area() / 3) << "its dark panel";
  EXPECT_GT(CountIn(settings, title, IsWhite), 300) << "the title";
  EXPECT_GT(CountIn(settings, labels, IsWhite), 1500) << "the labels down the left";
  const auto blue = [](const std::array<unsigned char, 3>& p) { return p[2] > 170 && p[0] < 90 && p[1] > 80 && p[1] < 150; };
  EXPECT_GT(CountIn(settings, values, blue), values.Area() / 3) << "the value buttons down the right";
  EXPECT_GT(CountIn(settings, values, IsWhite), 300) << "with their values";
  // The sensitivity track, filled from its left end up to the handle at 60 %.
  const Box filled(-68, -96, 190, 20), empty(108, -96, 120, 20);
  EXPECT_GT(CountIn(settings, filled, IsGreen), filled.Area() * 8 / 10) << "the slider's fill";
  EXPECT_LT(CountIn(settings, empty, IsGreen), empty.Area() / 20) << "and the rest of its track";
  // The location row below the curved world, and the two buttons under it, all inside the panel.
  const Box locationLabel(-75, -272, 230, 58), locationValue(130, -272, 130, 44), quit(100, -332, 180, 56);
  EXPECT_GT(CountIn(settings, locationLabel, IsWhite), 300) << "the location row's label";
  EXPECT_GT(CountIn(settings, locationValue, blue), locationValue.Area() / 2) << "its value button";
  EXPECT_GT(CountIn(settings, locationValue, IsWhite), 60) << "with its value";
  const auto orange = [](const std::array<unsigned char, 3>& p) { return p[0] > 200 && p[1] > 80 && p[1] < 140 && p[2] < 80; };
  EXPECT_GT(CountIn(settings, quit, orange), quit.Area() / 2) << "the quit button";
}

// The shop from the menu's button (4 s) with 12345 coins, its first panel of consumables, then the
// upgrades tab (5 s).
// The menu's online button opens the find dialog over the menu: its dark panel with the title, the two
// players' pictures and the spinner that turns while an opponent is looked for (no relay answers here,
// so it keeps looking).
TEST_P(DesktopScreenshot, TheFindOpponentDialogShowsItsTitlePicturesAndSpinner) {
  const Picture menu = Shot(420), find = Shot(420, "5 call PageMainGame.ButtonOnlineClick\n");
  ASSERT_FALSE(menu.pixels.empty()) << Output();
  ASSERT_FALSE(find.pixels.empty()) << Output();
  const Box panel(0, 0, 400, 380), title(0, 140, 120, 56), spinner(0, -120, 60, 60);
  EXPECT_GT(find.Differences(menu, panel.x0, panel.y0, panel.x1, panel.y1), panel.Area() / 2) << "it covers the menu";
  const auto dark = [](const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 150; };
  EXPECT_GT(CountIn(find, panel, dark), panel.Area() / 4) << "its dark panel";
  EXPECT_GT(CountIn(find, title, IsWhite), 200) << "the title";
  const auto amber = [](const std::array<unsigned char, 3>& p) { return p[0] > 220 && p[1] > 160 && p[1] < 230 && p[2] < 80; };
  EXPECT_GT(CountIn(find, spinner, amber), 600) << "the spinner";
  // Where the panel holds nothing it is one flat colour: the menu's bright buttons and the rails
  // behind it do not show through (on so dark a panel even a twentieth of them reads clearly).
  for (const Box& band : {Box(0, 95, 380, 16), Box(0, -68, 380, 24)}) {
    std::array<unsigned char, 3> colour;
    EXPECT_GT(FlatShare(find, band.x0, band.y0, band.x1, band.y1, &colour), 0.97) << "the band at " << band.y0;
  }
}

// The room list (menu's ROOMS button at 4 s) with the relay's two open rooms, and the room dialog of a
// room the game made under a typed name, once another player has joined it: the title with both seats
// taken, the competitor's name and the creator's two lit buttons.
TEST_P(DesktopScreenshot, TheRoomListAndTheRoomDialogShowTheirRoomsAndPlayers) {
  platform::rooms::test::RoomServerProcess relay(PLOVANTIX_ROOMS_SERVER);
  ASSERT_TRUE(relay.Started());
  platform::rooms::test::RoomTestPlayer first(relay.Endpoint(), "First"), second(relay.Endpoint(), "Second"),
      rival(relay.Endpoint(), "Rival");
  for (auto* p : {&first, &second, &rival}) p->client.Connect("v1.0");
  ASSERT_TRUE(platform::rooms::test::PollUntil({&first, &second, &rival}, [&] {
    return first.client.InLobby() && second.client.InLobby() && rival.client.InLobby();
  }));
  first.client.CreateRoom("Rumble Lane", 2);
  ASSERT_TRUE(platform::rooms::test::PollUntil({&first}, [&] { return first.client.InRoom(); }));
  second.client.CreateRoom("Kick Corner", 2);
  ASSERT_TRUE(platform::rooms::test::PollUntil({&second}, [&] { return second.client.InRoom(); }));
  // The rival keeps trying to join the game's room by name and introduces itself once in.
  std::atomic<bool> stop = false;
  std::thread peer([&] {
    bool introduced = false;
    auto next = std::chrono::steady_clock::now();
    while (!stop) {
      for (auto* p : {&first, &second, &rival}) p->client.Poll();
      if (rival.client.InRoom() && !introduced) {
        introduced = rival.client.SendRpc(1, "AskJoinRoom", platform::rooms::RpcTarget::Master, {std::string("Rival")});
      } else if (!rival.client.InRoom() && rival.client.InLobby() && std::chrono::steady_clock::now() >= next) {
        rival.client.JoinRoom("Shot Room");
        next = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const std::string rooms = "--rooms " + relay.Endpoint();
  const std::string open = "3.5 set Modules.bonusFirst 1\n4 tap 405 350\n";
  const Picture menu = Shot(420), list = Shot(420, open, rooms);
  const Picture room = Shot(600, open + "4.6 tap 345 590\n4.8 erase 40\n4.9 type Shot Room\n5 key return\n5.4 tap 345 530\n", rooms);
  stop = true;
  peer.join();
  ASSERT_FALSE(menu.pixels.empty()) << Output();
  ASSERT_FALSE(list.pixels.empty()) << Output();
  ASSERT_FALSE(room.pixels.empty()) << Output();
  const auto dark = [](const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 150; };
  const auto amber = [](const std::array<unsigned char, 3>& p) { return p[0] > 220 && p[1] > 180 && p[2] < 90; };
  const Box panel(0, 0, 440, 640);
  EXPECT_GT(list.Differences(menu, panel.x0, panel.y0, panel.x1, panel.y1), panel.Area() / 2) << "the list covers the menu";
  EXPECT_GT(CountIn(list, panel, dark), panel.Area() / 4) << "its dark panel";
  EXPECT_GT(CountIn(list, Box(0, 280, 200, 56), IsWhite), 200) << "the title";
  for (int x : {-105, 105}) EXPECT_GT(CountIn(list, Box(x, 190, 196, 38), IsWhite), 5000) << "the name field at " << x;
  EXPECT_GT(CountIn(list, Box(105, 130, 200, 52), IsGreen), 6000) << "the create button";
  // Two entries, each with its seats in amber and its name in white; nothing below them.
  for (int y : {70, 37}) {
    EXPECT_GT(CountIn(list, Box(-160, y, 64, 28), amber), 20) << "the seats of the entry at " << y;
    EXPECT_GT(CountIn(list, Box(40, y, 300, 28), IsWhite), 80) << "the name of the entry at " << y;
  }
  EXPECT_LT(CountIn(list, Box(40, 4, 300, 28), IsWhite), 10) << "a third entry";
  // The room dialog over the list: title, the rival's name in amber, kick in orange and start in green.
  const Box dialog(0, 0, 400, 340);
  EXPECT_GT(room.Differences(list, dialog.x0, dialog.y0, dialog.x1, dialog.y1), dialog.Area() / 3) << "the dialog";
  EXPECT_GT(CountIn(room, Box(0, 120, 320, 50), IsWhite), 200) << "the title with its seats";
  EXPECT_GT(CountIn(room, Box(0, 30, 340, 60), amber), 150) << "the competitor's name";
  const auto orange = [](const std::array<unsigned char, 3>& p) { return p[0] > 200 && p[1] > 80 && p[1] < 130 && p[2] < 80; };
  EXPECT_GT(CountIn(room, Box(-95, -90, 170, 60), orange), 5000) << "the lit kick button";
  EXPECT_GT(CountIn(room, Box(95, -90, 170, 60), IsGreen), 5000) << "the lit start button";
}

TEST_P(DesktopScreenshot, TheShopShowsBothPanelsWithTheirLabelsPricesAndButtons) {
  const std::string open = "3.5 set Modules.totalCoin 12345\n4 tap 405 498\n";
  const Picture items = Shot(360, open), upgrades = Shot(400, open + "5 tap 350 685\n");
  ASSERT_FALSE(items.pixels.empty()) << Output();
  ASSERT_FALSE(upgrades.pixels.empty()) << Output();
  const auto blue = [](const std::array<unsigned char, 3>& p) { return p[2] > 170 && p[0] < 90 && p[1] > 80 && p[1] < 150; };
  const Box buyItemTab(-110, 285, 210, 52), upgradesTab(110, 285, 210, 52);
  const auto pale = [](const std::array<unsigned char, 3>& p) { return p[0] > 150 && p[1] > 160 && p[2] > 200; };
  for (const Picture* page : {&items, &upgrades}) {
    // The tab of the panel on show is lit, the other one dimmed; both keep their labels.
    const bool onItems = page == &items;
    for (const auto& [tab, lit] : {std::pair{buyItemTab, onItems}, std::pair{upgradesTab, !onItems}}) {
      if (lit) EXPECT_GT(CountIn(*page, tab, blue), tab.Area() / 2) << "the lit tab";
      else EXPECT_LT(CountIn(*page, tab, blue), tab.Area() / 10) << "the dimmed tab";
      EXPECT_GT(CountIn(*page, tab, IsWhite), 150) << "its label";
    }
    EXPECT_GT(CountIn(*page, Box(-95, 330, 180, 34), pale), 80) << "the best score's caption";
    EXPECT_GT(CountIn(*page, Box(160, 370, 120, 40), IsYellow), 200) << "the coins on top";
    EXPECT_GT(CountIn(*page, Box(160, -350, 140, 64), IsGreen), 4000) << "the Play button";
    EXPECT_GT(CountIn(*page, Box(160, -350, 130, 56), IsWhite), 300) << "its label";
  }
  // Buy item: the single-use header, then hoverboard, chest box, head start and score booster rows.
  EXPECT_GT(CountIn(items, Box(0, 190, 400, 36), IsYellow), 100) << "the section header";
  for (int y : {124, 36, -52, -140}) {
    EXPECT_GT(CountIn(items, Box(170, y, 110, 64), IsGreen), 2500) << "row at " << y << ": the buy button";
    EXPECT_GT(CountIn(items, Box(170, y + 12, 100, 30), IsYellow), 30) << "row at " << y << ": its price";
    EXPECT_GT(CountIn(items, Box(-60, y + 14, 200, 30), IsWhite), 80) << "row at " << y << ": its name";
    EXPECT_GT(CountIn(items, Box(-60, y - 16, 200, 26), IsWhite), 60) << "row at " << y << ": the stock";
  }
  // Upgrades: six rows, each with its name, its note, an empty progress bar and a priced buy button.
  for (int code = 0; code < 6; ++code) {
    const int y = 150 - 82 * code;
    EXPECT_GT(CountIn(upgrades, Box(170, y, 110, 64), IsGreen), 2500) << "upgrade " << code << ": the buy button";
    EXPECT_GT(CountIn(upgrades, Box(170, y + 12, 100, 30), IsYellow), 30) << "upgrade " << code << ": its price";
    EXPECT_GT(CountIn(upgrades, Box(-55, y + 22, 210, 26), IsWhite), 80) << "upgrade " << code << ": its name";
    EXPECT_EQ(CountIn(upgrades, Box(-55, y - 22, 200, 10), IsGreen), 0) << "upgrade " << code << ": level 0";
  }
  EXPECT_GT(items.Differences(upgrades, 0, 300, 480, 640), 20000) << "the tabs change the panel";
}

// The characters page from the menu's HERO button (4 s): the tabs, the coins, the starter character
// on the preview stage with its description beside it, SELECTED on the price button, the best score
// under its caption and the list's row lit; then the boards tab (5 s), where the same character rides the board.
TEST_P(DesktopScreenshot, TheCharacterPageShowsThePreviewItsDescriptionAndTheList) {
  const std::string open = "3.5 set Modules.totalCoin 12345\n4 tap 405 564\n";
  const Picture heroes = Shot(330, open), boards = Shot(360, open + "5 tap 350 685\n");
  ASSERT_FALSE(heroes.pixels.empty()) << Output();
  ASSERT_FALSE(boards.pixels.empty()) << Output();
  const auto blue = [](const std::array<unsigned char, 3>& p) { return p[2] > 170 && p[0] < 90 && p[1] > 80 && p[1] < 150; };
  const auto pale = [](const std::array<unsigned char, 3>& p) { return p[0] > 150 && p[1] > 160 && p[2] > 200; };
  const std::array<unsigned char, 3> backdrop{31, 38, 77};
  const Box stage(-105, 75, 240, 260);
  for (const Picture* page : {&heroes, &boards}) {
    const bool onHeroes = page == &heroes;
    for (const auto& [tab, lit] : {std::pair{Box(-110, 285, 210, 52), onHeroes}, std::pair{Box(110, 285, 210, 52), !onHeroes}}) {
      if (lit) EXPECT_GT(CountIn(*page, tab, blue), tab.Area() / 2) << "the lit tab";
      else EXPECT_LT(CountIn(*page, tab, blue), tab.Area() / 10) << "the dimmed tab";
      EXPECT_GT(CountIn(*page, tab, IsWhite), 150) << "its label";
    }
    EXPECT_GT(CountIn(*page, Box(160, 370, 120, 40), IsYellow), 200) << "the coins on top";
    EXPECT_GT(CountIn(*page, Box(-95, 330, 180, 34), pale), 80) << "the best score's caption";
    EXPECT_GT(CountIn(*page, Box(105, 330, 200, 40), IsWhite), 80) << "beside the best score";
    EXPECT_GT(CountIn(*page, Box(0, -95, 230, 64), IsGreen), 4000) << "the price/status button";
    EXPECT_GT(CountIn(*page, Box(0, -95, 220, 56), IsWhite), 300) << "SELECTED on it";
    EXPECT_GT(CountIn(*page, Box(0, 240, 440, 36), IsWhite), 150) << "the panel's title";
    EXPECT_GT(CountIn(*page, Box(120, 75, 220, 260), IsWhite), 400) << "the description";
    EXPECT_GT(CountIn(*page, stage, [&](const auto& p) { return Near(p, backdrop, 12); }), stage.Area() / 2) << "the stage";
    const int figure = CountIn(*page, stage, [&](const auto& p) { return !Near(p, backdrop, 40); });
    EXPECT_GT(figure, 1500) << "the character on it";
    EXPECT_LT(figure, stage.Area() / 2) << "standing in the middle of it";
    EXPECT_GT(CountIn(*page, Box(-178, -225, 104, 132), IsYellow), 300) << "the lit row of the list";
    EXPECT_GT(CountIn(*page, Box(160, -350, 140, 64), IsGreen), 4000) << "the Play button";
  }
  EXPECT_GT(heroes.Differences(boards, 0, 150, 480, 500), 5000) << "the boards tab shows its own preview and text";
}

TEST_P(DesktopScreenshot, ARunMovesTheRoadAndCountsTheScoreInTheHud) {
  const Picture first = Shot(540, kRunScript), second = Shot(570, kRunScript);
  ASSERT_FALSE(first.pixels.empty()) << Output();
  ASSERT_FALSE(second.pixels.empty()) << Output();
  const int w = first.width, h = first.height;
  EXPECT_LT(first.Count(0, h / 2, w, h, IsYellow), 2000) << "the play button has gone";
  EXPECT_GT(first.Count(0, h / 2, w, h, IsRoadGrey), w * h / 5) << "the road fills the lower half";
  // The score, top right, counts up between the two frames; the world ahead moves.
  EXPECT_GT(first.Differences(second, w * 2 / 3, 0, w, h / 12), 100) << "the score text changed";
  EXPECT_GT(first.Differences(second, 0, h / 4, w, h / 2), 2000) << "the road's obstacles came closer";
}

TEST_P(DesktopScreenshot, ThePauseDialogCoversTheCentreOfARun) {
  const Picture run = Shot(560, kRunScript), paused = Shot(560, std::string(kRunScript) + "8 key escape\n");
  ASSERT_FALSE(run.pixels.empty()) << Output();
  ASSERT_FALSE(paused.pixels.empty()) << Output();
  const int w = run.width, h = run.height;
  const int x0 = w / 8, y0 = h * 3 / 8, x1 = w * 7 / 8, y1 = h * 5 / 8, area = (x1 - x0) * (y1 - y0);
  // Where the running game shows the road, the paused one shows the dialog: its flat dark panel
  // and its green resume button.
  EXPECT_GT(paused.Differences(run, x0, y0, x1, y1), area * 6 / 10);
  std::map<std::array<unsigned char, 3>, int> darkColours;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!IsBright(paused.At(x, y))) ++darkColours[paused.At(x, y)];
    }
  }
  int panel = 0;
  for (const auto& [colour, count] : darkColours) panel = std::max(panel, count);
  EXPECT_GT(panel, area / 8) << "a flat dark panel";
  EXPECT_GT(paused.Count(w / 4, y0, w * 3 / 4, y1, IsGreen), 5000) << "the resume button";
  EXPECT_EQ(run.Count(w / 4, y0, w * 3 / 4, y1, IsGreen), 0) << "no dialog in the running game";
}

// Left to itself the runner crashes into the first obstacle of its lane about 14 s into the run.
TEST_P(DesktopScreenshot, ACrashStopsTheRunAndOffersAContinuation) {
  const Picture crash = Shot(1170, kRunScript), later = Shot(1230, kRunScript);
  ASSERT_FALSE(crash.pixels.empty()) << Output();
  ASSERT_FALSE(later.pixels.empty()) << Output();
  const int w = crash.width, h = crash.height;
  // The offer's panel is dark and lets a little of the road show through, so its pixels are dark
  // rather than all of one colour.
  const int x0 = w / 8, y0 = h * 3 / 8, x1 = w * 7 / 8, y1 = h * 5 / 8;
  const auto dark = [](const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 200; };
  EXPECT_GT(crash.Count(x0, y0, x1, y1, dark), (x1 - x0) * (y1 - y0) / 4) << "the offer's panel";
  EXPECT_GT(crash.Count(w / 4, h / 2, w * 3 / 4, h * 3 / 4, IsGreen), 5000) << "the pay-with-keys button";
  EXPECT_EQ(crash.Differences(later, w * 2 / 3, 0, w, h / 12), 0) << "the score stands still after the crash";
}

// After the crash near 16 s: the run beat the best score (set low), two boxes were picked up; taps
// go on from the new-best page at 25 s, open and pass the boxes, and reach the results page at 33 s.
constexpr const char* kPagesScript =
    "3.5 set Modules.gameGuide NO\n"
    "3.5 set Modules.bonusFirst 1\n"
    "3.5 set Modules.totalScore 1\n"
    "3.5 call PageMainGame.ClickPlayGame true\n"
    "10 set Modules.totalMysteryBox 2\n"
    "25 tap 240 400\n27 tap 240 400\n29 tap 240 400\n31 tap 240 400\n33 tap 240 400\n";

TEST_P(DesktopScreenshot, TheNewBestPageShowsItsTitleTheScoreAndTheWayOn) {
  const Picture page = Shot(1380, kPagesScript);  // 23 s
  ASSERT_FALSE(page.pixels.empty()) << Output();
  const int w = page.width;
  EXPECT_GT(page.Count(0, 140, w, 200, IsYellow), 1500) << "the yellow title";
  EXPECT_GT(page.Count(0, 260, w, 360, IsWhite), 1500) << "the new best score";
  EXPECT_GT(page.Count(0, 635, w, 690, IsWhite), 800) << "tap to continue";
  std::array<unsigned char, 3> background;
  EXPECT_GT(FlatShare(page, 0, 0, w, page.height, &background), 0.7) << "the page covers the road";
  // The character, drawn by the page's stage between the score and the way on: a figure of its own
  // colours on the stage's backdrop.
  const Box stage(0, -105, 400, 230);
  const std::array<unsigned char, 3> backdrop{31, 38, 77};
  EXPECT_GT(CountIn(page, stage, [&](const auto& p) { return Near(p, backdrop, 12); }), stage.Area() / 2) << "the stage";
  const int figure = CountIn(page, stage, [&](const auto& p) { return !Near(p, backdrop, 40); });
  EXPECT_GT(figure, 1500) << "the character on it";
  EXPECT_LT(figure, stage.Area() / 3) << "standing in the middle of it";
}

TEST_P(DesktopScreenshot, TheBoxPageShowsTheRewardWithItsNameAndNote) {
  const Picture page = Shot(1710, kPagesScript);  // 28.5 s: the first box open
  ASSERT_FALSE(page.pixels.empty()) << Output();
  const int w = page.width;
  EXPECT_GT(page.Count(0, 485, w, 540, IsYellow), 150) << "the reward's name and amount";
  EXPECT_GT(page.Count(0, 560, w, 595, IsWhite), 400) << "its description";
  EXPECT_GT(page.Count(0, 675, w, 725, IsWhite), 1000) << "tap to continue";
  EXPECT_GT(page.Count(0, 85, w, 120, IsWhite), 60) << "the boxes left";
  std::array<unsigned char, 3> background;
  FlatShare(page, 0, 0, w, 60, &background);
  EXPECT_GT(page.Count(180, 280, 300, 400, [&](const auto& p) { return p != background; }), 10000) << "the reward itself";
}

TEST_P(DesktopScreenshot, TheResultsPageShowsTheRunTheListAndItsButtons) {
  const Picture page = Shot(2280, kPagesScript);  // 38 s
  ASSERT_FALSE(page.pixels.empty()) << Output();
  EXPECT_GT(page.Count(160, 100, 320, 160, IsWhite), 300) << "the run's score";
  EXPECT_GT(page.Count(10, 275, 470, 315, IsWhite), 1200) << "the three tab labels";
  EXPECT_GT(page.Count(20, 325, 460, 355, IsInk), 300) << "the list's first line: rank, name and score";
  EXPECT_GT(page.Count(20, 630, 460, 660, IsInk), 300) << "the player's own row";
  EXPECT_GT(page.Count(305, 700, 475, 770, IsGreen), 6000) << "the Play button";
  EXPECT_GT(page.Count(330, 715, 450, 755, IsWhite), 500) << "its label";
  EXPECT_GT(page.Count(30, 715, 150, 755, IsWhite), 500) << "the Home button's label";
  // The character beside the score: the stage's backdrop with a figure of other colours on it.
  const Box stage(-168, 245, 130, 190);
  const std::array<unsigned char, 3> backdrop{41, 61, 112};
  EXPECT_GT(CountIn(page, stage, [&](const auto& p) { return Near(p, backdrop, 12); }), stage.Area() / 3) << "the stage";
  EXPECT_GT(CountIn(page, stage, [&](const auto& p) { return !Near(p, backdrop, 40); }), 1500) << "the character on it";
}

// House ads from the game's own service: the free key dialog's video (its cooldown set to none) at
// 8 s, three seconds into the lantern café's 15 s card; and the interstitial that the second exit
// from a run shows, the game's own card, before its close button appears.
TEST_P(DesktopScreenshot, ARewardedVideoShowsTheSponsorsCardWithItsCountdown) {
  const Picture video = Shot(480, "3.5 set CooldownKey.secondsCooldown 0\n4 tap 75 432\n5 tap 240 260\n");
  ASSERT_FALSE(video.pixels.empty()) << Output();
  const std::array<unsigned char, 3> card{41, 31, 61};  // the café's background, 0.16 0.12 0.24
  // The card stands 10 units above the centre; its picture, title and bar are placed on it.
  const Box margin(-198, -20, 16, 200), picture(0, 145, 360, 240), countdown(0, -360, 300, 40), bar(0, -275, 380, 14);
  EXPECT_GT(CountIn(video, margin, [&](const auto& p) { return Near(p, card, 10); }), margin.Area() * 9 / 10) << "the card";
  EXPECT_GT(CountIn(video, picture, [&](const auto& p) { return !Near(p, card, 30); }), picture.Area() / 4) << "its picture";
  EXPECT_GT(CountIn(video, Box(0, -20, 390, 60), IsWhite), 300) << "its title";
  EXPECT_GT(CountIn(video, countdown, IsWhite), 200) << "the countdown";
  const auto accent = [](const std::array<unsigned char, 3>& p) { return p[0] > 220 && p[1] > 180 && p[2] > 90 && p[2] < 150; };
  const int filled = CountIn(video, bar, accent);
  EXPECT_GT(filled, bar.Area() / 10) << "the bar has begun to fill";
  EXPECT_LT(filled, bar.Area() / 2) << "and is not half full";
  EXPECT_GT(CountIn(video, Box(196, 362, 56, 56), IsWhite), 200) << "the close button is there from the start";
}

TEST_P(DesktopScreenshot, AnInterstitialCoversTheMenuUntilItsCloseButtonAppears) {
  const std::string exits = std::string(kRunScript) +
                            "6.5 key escape\n7 tap 240 330\n8.5 call PageMainGame.ClickPlayGame true\n11.5 key escape\n12 tap 240 330\n";
  const Picture shown = Shot(780, exits), later = Shot(1080, exits);  // 13 s, and 18 s: past its 5 s
  ASSERT_FALSE(shown.pixels.empty()) << Output();
  ASSERT_FALSE(later.pixels.empty()) << Output();
  const std::array<unsigned char, 3> card{26, 41, 77};  // the game's own card, 0.1 0.16 0.3
  const Box margin(-198, -20, 16, 200), picture(0, 145, 360, 240), close(196, 362, 56, 56);
  EXPECT_GT(CountIn(shown, margin, [&](const auto& p) { return Near(p, card, 10); }), margin.Area() * 9 / 10) << "the card";
  EXPECT_GT(CountIn(shown, picture, [&](const auto& p) { return !Near(p, card, 30); }), picture.Area() / 2) << "its picture";
  const auto dark = [](const std::array<unsigned char, 3>& p) { return p[0] + p[1] + p[2] < 120; };
  EXPECT_GT(shown.Count(0, 0, 480, 20, dark), 480 * 20 * 9 / 10) << "the menu darkened around the card";
  EXPECT_LT(CountIn(shown, close, IsWhite), 50) << "no close button yet";
  EXPECT_GT(CountIn(shown, Box(0, -360, 300, 40), IsWhite), 100) << "the time until it may close";
  EXPECT_GT(CountIn(later, close, IsWhite), 200) << "the close button";
}

TEST_P(DesktopScreenshot, BadOptionsAndUnwritableFilesFailClearly) {
  const std::string png = (folder / "never.png").string();
  struct Case {
    const char* name;
    std::string arguments;
  };
  const Case cases[] = {
      {"no frame number", "--screenshot " + png},
      {"with --headless", "--headless --frames 10 --screenshot " + png},
      {"a folder that does not exist", "--frames 5 --screenshot " + (folder / "missing" / "x.png").string()},
      {"a script that ends the game first", "--frames 50 --screenshot " + png + " --script " +
                                                (folder / "quit.txt").string()},
  };
  {
    std::FILE* f = std::fopen((folder / "quit.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("0.1 quit\n", f);
    std::fclose(f);
  }
  for (const Case& c : cases) {
    EXPECT_EQ(Game(c.arguments + " --profile " + (folder / "profile").string()), 2) << c.name;
    EXPECT_FALSE(std::filesystem::exists(png)) << c.name;
  }
}

// A display that cannot be reached leaves the off-screen driver: the picture is still taken.
TEST(DesktopScreenshotFallback, ADeadDisplayFallsBackToDrawingOffScreen) {
  const std::string probe = std::string("env -u DISPLAY SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") +
                            PLOVANTIX_BINARY + " --has-desktop >/dev/null 2>&1";
  if (std::system(probe.c_str()) != 0) GTEST_SKIP() << "no off-screen OpenGL 3.3 context here (EGL)";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("plovantix-screenshot-" + std::to_string(::getpid()) + "-dead-display");
  std::filesystem::create_directories(folder);
  const std::string png = (folder / "loading.png").string();
  const std::string command = std::string("env SDL_AUDIODRIVER=dummy DISPLAY=:31999 ") + PLOVANTIX_BINARY +
                              " --profile " + (folder / "profile").string() + " --frames 20 --screenshot " + png +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  int width = 0, height = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &width, &height, &channels, 3);
  const bool loaded = data != nullptr;
  stbi_image_free(data);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(loaded) << "a picture was written";
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 800);
}

INSTANTIATE_TEST_SUITE_P(Displays, DesktopScreenshot, ::testing::Values(Display::None, Display::Xvfb),
                         [](const auto& info) { return info.param == Display::None ? "NoDisplay" : "Xvfb"; });

}  // namespace
}  // namespace app::test
