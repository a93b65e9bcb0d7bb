/*
 * Checks how the application closes, from the window and from the tray. A close request of the
 * main window is held back, announced as an event and given a watchdog; unless the request is
 * acknowledged before the watchdog wakes, the application is asked to exit with code 0.
 * ProcessFlags is the state shared by the close, exit and tray handlers: once FORCE_QUIT is set,
 * closes and exits are let through. The watchdogs run on other threads, so a test has to wait for
 * them before it reads the exits or lets the flags and clock go.
 */
#include "commands/close.hpp"
#include "commands/tray.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "fake_app.hpp"

namespace varn {
namespace {

using testing::FakeApp;
using testing::GateClock;
using Event = FakeApp::Event;

// A fake shared with the watchdogs without being owned by them: the deleter only notes
// that the last copy is gone, so the test can wait until every watchdog has ended.
struct SharedFake {
  FakeApp fake;
  std::atomic<bool> released{false};
  // Declared last because it needs the address of the fake and its deleter writes the flag. The
  // deleter frees nothing, so the fake can still be read after the last copy is gone.
  std::shared_ptr<FakeApp> handle{&fake, [this](FakeApp*) { released = true; }};

  void wait_until_released() {
    // The test's own copy has to go first, or the last copy would never be released. Afterwards
    // the handle is null and results are read from the fake itself.
    handle.reset();
    // Waits in steps of 1 ms, 20,000 times at most, so a stuck watchdog fails the test after about
    // 20 seconds instead of hanging it.
    for (int i = 0; i < 20000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(released);
  }
};

struct WatchdogCase {
  const char* name;
  int closes;            // close requests of "main", each acknowledged or not (see below)
  bool ack_last;         // acknowledge after the last close
  // One entry for each watchdog that finds a close still pending.
  std::vector<int> exits;  // exit requests once every watchdog has woken
};

class CloseWatchdog : public ::testing::TestWithParam<WatchdogCase> {};

// CLOSE_PENDING is one flag for all requests and does not record which close set it. With two
// closes, both watchdogs judge by its value when they wake, so an unanswered second close gives
// two exits.
TEST_P(CloseWatchdog, AcknowledgementKeepsTheApplicationSilenceQuits) {
  const WatchdogCase& c = GetParam();
  ProcessFlags flags;
  GateClock gate;  // both outlive the watchdogs: the test waits for them below
  SharedFake shared;
  auto& app = shared.handle;

  for (int i = 0; i < c.closes; ++i) {
    EXPECT_TRUE(on_close_requested(app, "main", flags, gate));
    EXPECT_TRUE(ProcessFlags::is_set(flags.CLOSE_PENDING));
    if (i + 1 < c.closes) ack_close_request(flags);  // earlier requests are acknowledged
  }
  if (c.ack_last) ack_close_request(flags);
  // All watchdogs must be asleep before the checks that follow; otherwise the list of sleeps could
  // be incomplete and the empty exit list would prove nothing.
  ASSERT_TRUE(gate.wait_for_sleepers(c.closes));
  for (auto d : gate.slept()) EXPECT_EQ(d, std::chrono::milliseconds(3000));
  EXPECT_EQ(app->events(), std::vector<Event>(c.closes, Event{"close-requested", "null"}));
  EXPECT_TRUE(app->exits().empty());  // nothing happens before the deadline

  gate.open();
  shared.wait_until_released();
  // Read from the fake, because app refers to the handle that was just reset.
  EXPECT_EQ(shared.fake.exits(), c.exits);
  EXPECT_EQ(ProcessFlags::is_set(flags.FORCE_QUIT), !c.exits.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseWatchdog,
    ::testing::Values(WatchdogCase{"Acknowledged", 1, true, {}}, WatchdogCase{"Unanswered", 1, false, {0}},
                      // The earlier, acknowledged watchdog also sees the later pending close.
                      WatchdogCase{"SecondUnanswered", 2, false, {0, 0}},
                      WatchdogCase{"BothAcknowledged", 2, true, {}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The label is compared with case, so "Main" is not the main window. After a forced quit even the
// main window's close passes, with no event and no pending flag.
TEST(Close, NotInterceptedForOtherWindowsOrOnceForceQuitIsSet) {
  ProcessFlags flags;
  auto app = std::make_shared<FakeApp>();
  EXPECT_FALSE(on_close_requested(app, "other", flags));
  EXPECT_FALSE(on_close_requested(app, "Main", flags));
  force_quit(*app, flags);
  EXPECT_EQ(app->exits(), std::vector<int>{0});
  EXPECT_FALSE(on_close_requested(app, "main", flags));
  EXPECT_TRUE(app->events().empty());
  EXPECT_FALSE(ProcessFlags::is_set(flags.CLOSE_PENDING));
}

// If the event cannot be delivered, nobody can acknowledge it. The watchdog is then the only way
// out, and it has to start all the same.
TEST(Close, FailedEmissionStillStartsTheWatchdog) {
  ProcessFlags flags;
  testing::InstantClock clock;
  SharedFake shared;
  shared.fake.emit_fails = true;
  EXPECT_TRUE(on_close_requested(shared.handle, "main", flags, clock));
  shared.wait_until_released();
  EXPECT_EQ(shared.fake.exits(), std::vector<int>{0});
}

// An exit is cancelled only if neither flag holds, which is the first of the four combinations.
TEST(Close, ExitRequestsAreCancelledUnlessForceQuitOrRestart) {
  struct Case {
    bool force_quit;
    bool restart;
    bool cancelled;
  };
  for (const Case& c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false},
                        Case{true, true, false}}) {
    ProcessFlags flags;
    if (c.force_quit) ProcessFlags::set(flags.FORCE_QUIT);
    EXPECT_EQ(on_exit_requested(c.restart, flags), c.cancelled) << c.force_quit << c.restart;
  }
}

TEST(Tray, MenuItemsAndTheirLabels) {
  FakeApp app;
  // An empty label is taken as it is and not replaced by the default; the app_label entry is left
  // alone.
  ASSERT_TRUE(set_tray_label(app, "", "Beenden").ok());
  const std::vector<platform::MenuItem> expected{
      {"app_label", "Varn", false, true}, {"minimize", "", true, false}, {"quit", "Beenden", true, false}};
  EXPECT_EQ(app.main_tray.menu, expected);
  EXPECT_EQ(initial_tray_menu()[1].text, "Minimize");
  EXPECT_EQ(initial_tray_menu()[2].text, "Quit");

  app.main_tray.fail_with = "menu item rejected";
  auto failed = set_tray_label(app, "a", "b");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "menu item rejected");
  EXPECT_EQ(app.main_tray.menu, expected);  // the old menu stays

  // Having no tray counts as success, since there is no label to change.
  app.has_tray = false;
  EXPECT_TRUE(set_tray_label(app, "a", "b").ok());
}

// Item ids are matched exactly: "Quit" and the empty id do nothing, so after three events only the
// hide has been recorded.
TEST(Tray, MenuEvents) {
  ProcessFlags flags;
  FakeApp app;
  app.main_window.fail = true;  // a failed hide is ignored
  on_tray_menu_event(app, "minimize", flags);
  on_tray_menu_event(app, "Quit", flags);
  on_tray_menu_event(app, "", flags);
  EXPECT_EQ(app.main_window.calls, std::vector<std::string>{"hide"});
  on_tray_menu_event(app, "app_label", flags);
  EXPECT_EQ(app.main_window.calls, (std::vector<std::string>{"hide", "show", "unminimize", "focus"}));
  EXPECT_TRUE(app.exits().empty());
  on_tray_menu_event(app, "quit", flags);
  EXPECT_TRUE(ProcessFlags::is_set(flags.FORCE_QUIT));
  EXPECT_EQ(app.exits(), std::vector<int>{0});
  // The quit item has to set FORCE_QUIT as well as request the exit, because the exit handler
  // would otherwise cancel that request.
  EXPECT_FALSE(on_exit_requested(false, flags));
  EXPECT_TRUE(app.events().empty());
}

// Both the press and the release of the left button act; a double click, the other buttons and
// pointer movement do not.
TEST(Tray, OnlyALeftClickBringsTheWindowBack) {
  using E = platform::TrayIconEvent;
  using K = E::Kind;
  using B = platform::MouseButton;
  struct Case {
    E event;
    bool acts;
  };
  for (const Case& c : {Case{{K::Click, B::Left, platform::ButtonState::Pressed}, true},
                        Case{{K::Click, B::Left, platform::ButtonState::Released}, true},
                        Case{{K::Click, B::Right, platform::ButtonState::Pressed}, false},
                        Case{{K::Click, B::Middle, platform::ButtonState::Released}, false},
                        Case{{K::DoubleClick, B::Left, platform::ButtonState::Pressed}, false},
                        Case{{K::Enter}, false}, Case{{K::Move}, false}, Case{{K::Leave}, false}}) {
    FakeApp app;
    app.main_window.fail = true;  // each step is taken whatever the previous one gave
    on_tray_icon_event(app, c.event);
    const std::vector<std::string> all{"show", "unminimize", "focus"};
    EXPECT_EQ(app.main_window.calls, c.acts ? all : std::vector<std::string>{});
  }
  FakeApp windowless;
  windowless.has_window = false;
  on_tray_icon_event(windowless, {});
  EXPECT_TRUE(windowless.main_window.calls.empty());
}

}  // namespace
}  // namespace varn
