// The window state's settings file: its form, what reads as no usable state, and its
// writing through the settings store.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "library_fixture.hpp"
#include "settings/window_state.hpp"

namespace varn::testing {
namespace {

using settings::WindowState;

TEST(WindowStateText, ReadsBackWhatItWrites) {
  const WindowState cases[] = {
      {1200, 800, 10, -20, true, false, true, false},
      {100, 100, 0, 0, true, true, false, true},
  };
  for (const WindowState& s : cases) {
    const auto again = settings::parse_window_state(settings::window_state_text(s));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, s);
  }
  EXPECT_EQ(settings::window_state_text(cases[0]),
            R"({"main":{"width":1200,"height":800,"x":10,"y":-20,"maximized":false,"visible":true,"fullscreen":false}})");
}

TEST(WindowStateText, Reading) {
  struct Case {
    const char* text;
    std::optional<WindowState> state;
  };
  const Case cases[] = {
      // No position saved: none is used; absent flags take their defaults.
      {R"({"main":{"width":640,"height":480}})", WindowState{640, 480, 0, 0, false, false, true, false}},
      {R"({"main":{"width":640,"height":480,"x":5}})", WindowState{640, 480, 0, 0, false, false, true, false}},
      // Values of the wrong type or out of range count as absent.
      {R"({"main":{"width":640,"height":480,"x":"5","y":2000000,"maximized":1,"visible":false}})",
       WindowState{640, 480, 0, 0, true, false, false, false}},
      // A size too small to use is a damaged file.
      {R"({"main":{"width":99,"height":480}})", std::nullopt},
      {R"({"main":{"width":640}})", std::nullopt},
      {R"({"main":[]})", std::nullopt},
      {R"({"other":{"width":640,"height":480}})", std::nullopt},
      {R"({"main":{"width":640,"height":480})", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::parse_window_state(c.text), c.state) << c.text;
}

using WindowStateFile = AppDataTest;

TEST_F(WindowStateFile, IsSavedPrivateInTheShellFolderAndLoadedBack) {
  EXPECT_FALSE(settings::load_window_state());
  const WindowState state{900, 700, 3, 4, true, true, true, false};
  EXPECT_FALSE(settings::save_window_state(state));
  const fs::path file = root() / "com.morvi.varn" / ".window-state.json";
  EXPECT_EQ(read_text(file), settings::window_state_text(state));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(settings::load_window_state(), state);

  write_text(file, "{\"main\":\xFF}");
  EXPECT_FALSE(settings::load_window_state());
}

TEST_F(WindowStateFile, ASaveThatCannotWriteSaysWhy) {
  write_text(root() / "com.morvi.varn", "a file where the folder belongs");
  const auto error = settings::save_window_state(WindowState{900, 700});
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->empty());
}

}  // namespace
}  // namespace varn::testing
