// The trusted comment of an update's signature must name the offered version and this
// platform's target.
#include <gtest/gtest.h>

#include "manifest/update_binding.hpp"

namespace varn::manifest {
namespace {

// The comment is read as fields split at spaces or tabs, and a key must match whole: myversion is
// not version, and a key with an empty value counts as none. Repeated values are joined with a
// comma, so 0.64.0,0.62.0 fails. Version is looked at before target, as the case lacking both
// shows.
TEST(UpdateBinding, VersionAndTargetMustMatchExactlyOnce) {
  const struct {
    const char* comment;
    const char* error;  // empty: accepted
  } cases[] = {
      {"timestamp:1\tfile:varn\tversion:0.64.0\ttarget:linux-x86_64", ""},
      {"version:0.64.0 target:linux-x86_64", ""},
      {"timestamp:0\tfile:varn", "the update is signed for version none, not 0.64.0"},
      {"version:0.62.0 target:linux-x86_64", "the update is signed for version 0.62.0, not 0.64.0"},
      {"version:0.64.0 target:windows-x86_64", "the update is signed for target windows-x86_64, not linux-x86_64"},
      {"version:0.64.0", "the update is signed for target none, not linux-x86_64"},
      {"version:0.64.0 version:0.62.0 target:linux-x86_64",
       "the update is signed for version 0.64.0,0.62.0, not 0.64.0"},
      {"version:0.64.0.1 target:linux-x86_64", "the update is signed for version 0.64.0.1, not 0.64.0"},
      {"myversion:0.64.0 version: target:linux-x86_64", "the update is signed for version none, not 0.64.0"},
  };
  for (const auto& c : cases) {
    const auto r = check_update_binding(c.comment, "0.64.0", "linux-x86_64");
    if (*c.error == '\0') {
      // The error is streamed only when the expectation fails, so it is not asked of an accepted
      // result.
      EXPECT_TRUE(r) << c.comment << ": " << r.error();
    } else {
      ASSERT_FALSE(r) << c.comment;
      EXPECT_EQ(r.error(), c.error) << c.comment;
    }
  }
}

}  // namespace
}  // namespace varn::manifest
