/*
 * Checks the tray logic without a desktop: events go in as plain values, and the effects are read
 * from a fake application that records its calls and its exit code. The first tests call the rules
 * and handlers directly. The build tests go through a fake backend that keeps the specification it
 * is given, so its callbacks can be fired by hand as a real tray would do it.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "fake_app.hpp"
#include "host/tray/tray.hpp"

namespace {

using namespace pollux::tray;
using Calls = std::vector<std::string>;

// One event with the answers expected from the two predicates; no case here expects both to be
// true.
struct EventCase {
  TrayIconEvent event;
  bool shows;
  bool menu;
};

TEST(TrayEvents, ClickRules) {
  using K = TrayEventKind;
  using B = MouseButton;
  using S = ButtonState;
  const EventCase cases[] = {
      {{K::Click, B::Left, S::Released}, true, false},   {{K::Click, B::Left, S::Pressed}, false, false},
      {{K::Click, B::Right, S::Released}, false, true},  {{K::Click, B::Right, S::Pressed}, false, false},
      {{K::Click, B::Middle, S::Released}, false, false}, {{K::DoubleClick, B::Left, S::Unknown}, false, false},
      {{K::Enter, B::Other, S::Unknown}, false, false},  {{K::Move, B::Other, S::Unknown}, false, false},
      {{K::Leave, B::Other, S::Unknown}, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shows_main_window(c.event), c.shows);
    EXPECT_EQ(opens_menu(c.event), c.menu);
  }
}

// The three events before the first check must leave no trace, so the single recorded call can
// come from the left release alone.
TEST(TrayEvents, IconEventsShowMainOnlyOnLeftRelease) {
  FakeApp app;
  app.windows["main"] = {};
  on_tray_icon_event(app, {TrayEventKind::Click, MouseButton::Left, ButtonState::Pressed});
  on_tray_icon_event(app, {TrayEventKind::DoubleClick, MouseButton::Left, ButtonState::Unknown});
  on_tray_icon_event(app, {TrayEventKind::Click, MouseButton::Right, ButtonState::Released});
  EXPECT_TRUE(app.calls.empty());
  on_tray_icon_event(app, {TrayEventKind::Click, MouseButton::Left, ButtonState::Released});
  EXPECT_EQ(app.calls, Calls{"focus main"});
}

TEST(TrayMenu, ItemsAndActions) {
  auto items = tray_menu_items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, "show");
  EXPECT_EQ(items[0].text, "显示主窗口");
  EXPECT_EQ(items[1].id, "quit");
  EXPECT_EQ(items[1].text, "退出");

  FakeApp app;
  // The fake has no windows yet, so the request to show one is dropped without a recorded call.
  on_tray_menu_event(app, "show");  // `main` closed: nothing
  EXPECT_TRUE(app.calls.empty());
  app.windows["main"] = {};
  app.windows["topic-a"] = {};
  on_tray_menu_event(app, "show");
  // Ids match exactly: a capital letter or a trailing space makes them unknown, so there is still
  // one focus call and no exit.
  on_tray_menu_event(app, "Show");
  on_tray_menu_event(app, "quit ");
  EXPECT_EQ(app.calls, Calls{"focus main"});
  // The fake holds -1 until an exit is requested, which tells "not asked to exit" apart from exit
  // code 0.
  EXPECT_EQ(app.exit_code, -1);
  on_tray_menu_event(app, "quit");
  EXPECT_EQ(app.exit_code, 0);
}

class FakeTray : public TrayBackend {
 public:
  std::string failure;
  TraySpec shown;
  webhost::Result<void> show(const TraySpec& spec) override {
    // A failure text makes the call fail before the specification is stored.
    if (!failure.empty()) return webhost::fail(failure);
    shown = spec;
    return {};
  }
};

// Four bytes for each pixel: 2 x 2 x 4 = 16, which fits the width and height of 2 used below.
constexpr std::array<std::uint8_t, 16> kIcon = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

TEST(BuildTray, SpecFromTheConfiguration) {
  FakeApp app;
  app.config_.default_icon = {kIcon, 2, 2};
  app.windows["main"] = {};
  FakeTray tray;
  ASSERT_TRUE(build_tray(app, tray).ok());
  EXPECT_EQ(tray.shown.id, "main-tray");
  EXPECT_EQ(tray.shown.tooltip, "Pilot Deck");
  EXPECT_EQ(tray.shown.rgba, std::vector<std::uint8_t>(kIcon.begin(), kIcon.end()));
  EXPECT_EQ(tray.shown.width, 2);
  EXPECT_EQ(tray.shown.height, 2);
  ASSERT_EQ(tray.shown.menu.size(), 2u);
  // The stored callbacks must reach the same application object, which therefore has to outlive
  // the tray.
  tray.shown.on_menu("quit");
  EXPECT_EQ(app.exit_code, 0);
  tray.shown.on_icon({TrayEventKind::Click, MouseButton::Left, ButtonState::Released});
  EXPECT_EQ(app.calls, Calls{"focus main"});
}

TEST(BuildTray, BackendFailureIsReturned) {
  FakeApp app;
  app.config_.default_icon = {kIcon, 2, 2};
  FakeTray tray;
  tray.failure = "no tray";
  auto built = build_tray(app, tray);
  ASSERT_FALSE(built.ok());
  EXPECT_EQ(built.error(), "no tray");
}

// No default icon is configured here. That is thrown as a logic error, while a backend that fails
// gives an error result.
TEST(BuildTray, MissingIconIsAProgrammingFault) {
  FakeApp app;
  FakeTray tray;
  EXPECT_THROW(build_tray(app, tray), std::logic_error);
}

}  // namespace
