/*
 * Checks member lookup on a JSON value: a present key gives its value, a missing key or a
 * non-object gives null.
 */
#include "json/value.hpp"

#include <gtest/gtest.h>

namespace varn::json {
namespace {

TEST(Value, FindLooksUpSortedObjectMembers) {
  Value v = Object{{"a", Value(std::uint64_t{1})}, {"b", Value("x")}};
  ASSERT_NE(v.find("b"), nullptr);
  EXPECT_EQ(*v.find("b")->as_string(), "x");
  EXPECT_EQ(v.find("c"), nullptr);
  EXPECT_EQ(Value("s").find("a"), nullptr);
}

}  // namespace
}  // namespace varn::json
