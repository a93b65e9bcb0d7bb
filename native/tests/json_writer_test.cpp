/*
 * Turns values into compact JSON text and compares it byte for byte with what is expected. The
 * scalar writers append to a string owned by the caller, while write_value returns a whole
 * document with its keys sorted. One test sends texts through parse_value, write_value and
 * parse_value again, which ties the number forms of the writer to the number classes of the
 * reader. ObjectWriter builds an object member by member on the same kind of output string.
 */
#include "json/writer.hpp"

#include "json/parse.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace varn::json {
namespace {

// Gives write_double a fresh string, so each result stands alone.
std::string dbl(double d) {
  std::string out;
  write_double(out, d);
  return out;
}

// Doubles stay plain up to 1e15 and down to 0.00001; 1e16 and 0.000001 switch to an exponent, with
// a plus sign when it is positive. A whole double keeps ".0". JSON has no form for NaN or the
// infinities, so they become null.
TEST(WriteDouble, ShortestDigitsInPlainOrExponentForm) {
  struct Case {
    double in;
    const char* want;
  };
  // 9007199254740993 is 2^53 + 1, which no double holds, so the literal is already ...992 before
  // it is written. The two quotients near 66.67 are different doubles and must not print alike.
  const Case cases[] = {
      {50, "50.0"},
      {0, "0.0"},
      {-0.0, "-0.0"},
      {100, "100.0"},
      {0.25, "0.25"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000.0"},
      {1.5e15, "1500000000000000.0"},
      {123456789012345.6, "123456789012345.6"},
      {9007199254740993.0, "9007199254740992.0"},  // e = 15, all digits kept
      {1e16, "1e+16"},
      {1.2345e17, "1.2345e+17"},
      {-1e100, "-1e+100"},
      {0.00001, "0.00001"},
      {0.000012, "0.000012"},
      {0.000001, "1e-6"},
      {1.5e-7, "1.5e-7"},
      {5e-324, "5e-324"},
      {1.7976931348623157e+308, "1.7976931348623157e+308"},
      {2.0 / 3 * 100, "66.66666666666666"},
      {200.0 / 3, "66.66666666666667"},
      {0.1, "0.1"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(dbl(c.in), c.want) << c.want;
}

TEST(WriteString, EscapesOnlyQuoteBackslashAndControls) {
  struct Case {
    std::string in;
    const char* want;
  };
  // The text that starts with a NUL is given its length, 4, since a plain literal would end at
  // once. Controls without a short escape get four lower-case hex digits; the slash, byte 0x7F and
  // UTF-8 text pass unchanged.
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\0\x01\x1f\x0b", 4), R"("\u0000\u0001\u001f\u000b")"},
      {"a/b\x7f", "\"a/b\x7f\""},
      {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80\""},
      {"line\nquote\"", R"("line\nquote\"")"},
  };
  for (const Case& c : cases) {
    std::string out = "x";  // appends, never replaces
    write_string(out, c.in);
    EXPECT_EQ(out, std::string("x") + c.want);
  }
}

TEST(WriteInteger, FullRangeInPlainDecimal) {
  std::string out;
  write_uint(out, UINT64_MAX);
  out += ' ';
  write_int(out, INT64_MIN);
  out += ' ';
  write_int(out, 0);
  out += ' ';
  write_bool(out, true);
  write_bool(out, false);
  write_null(out);
  EXPECT_EQ(out, "18446744073709551615 -9223372036854775808 0 truefalsenull");
}

TEST(WriteValue, NumbersByClassAndKeysSortedAtEveryDepth) {
  const Value nested = Object{{"z", Value(std::uint64_t{7})}, {"a", Value(2.5)}};
  // Both levels are out of order on purpose. Sorting is by byte, so "Z" (0x5A) precedes "a"
  // (0x61), and "é", which starts with 0xC3, comes last.
  const Value v = Object{
      {"b", Value(Array{Value(100.0), Value(std::int64_t{-3}), nested, Value(nullptr)})},
      {"a", Value(Object{{"\xc3\xa9", Value(true)}, {"Z", Value("s\"")}, {"a", Value(false)}})},
  };
  EXPECT_EQ(write_value(v),
            R"({"a":{"Z":"s\"","a":false,"é":true},"b":[100.0,-3,{"a":2.5,"z":7},null]})");
  EXPECT_EQ(write_value(Value(Object{})), "{}");
  EXPECT_EQ(write_value(Value(Array{})), "[]");
  EXPECT_EQ(write_value(Value(std::uint64_t{18446744073709551615ULL})), "18446744073709551615");
}

// An Object built by hand may be unsorted and repeat a key. The entry placed later wins, giving
// "a" the value 3, as it would when reading such a text.
TEST(WriteValue, UnsortedObjectWithRepeatedKeyKeepsTheLast) {
  const Value v = Object{{"b", Value(std::uint64_t{1})}, {"a", Value(std::uint64_t{2})},
                         {"a", Value(std::uint64_t{3})}};
  EXPECT_EQ(write_value(v), R"({"a":3,"b":1})");
}

TEST(WriteValue, ReadDocumentsWrittenBackCompactAndSorted) {
  struct Case {
    const char* in;
    const char* want;
  };
  const Case cases[] = {
      {"2.50", "2.5"},
      {"7", "7"},
      {"1e2", "100.0"},
      {"-0", "-0.0"},
      {"-7", "-7"},
      {"18446744073709551615", "18446744073709551615"},
      {"[1, 2.0e-7, \"a\\u0001\\/\"]", R"([1,2e-7,"a\u0001/"])"},
      {"{\n  \"b\": {\"y\": null, \"x\": [true]},\n  \"a\": 1,\n  \"a\": 3\n}",
       R"({"a":3,"b":{"x":[true],"y":null}})"},
  };
  for (const Case& c : cases) {
    const Result<Value> v = parse_value(c.in);
    ASSERT_TRUE(v.ok()) << c.in;
    EXPECT_EQ(write_value(*v), c.want) << c.in;
    // Works because doubles always show a fraction or an exponent here: "1e2" is written as 100.0
    // and reads back as a double, whereas 100 would come back as an unsigned integer.
    const Result<Value> again = parse_value(write_value(*v));
    ASSERT_TRUE(again.ok()) << c.in;
    EXPECT_EQ(*again, *v) << c.in;  // the written text reads back as the same value
  }
}

TEST(ObjectWriter, SeparatesMembers) {
  std::string out;
  ObjectWriter o(out);
  // key() appends the name, after a comma if a member came before, and returns the string its
  // value goes to. The value must therefore be written before the next key() or end().
  write_uint(o.key("a"), 1);
  write_string(o.key("b"), "x");
  o.end();
  // A second writer on the same string appends after the first object, and with no members it
  // still leaves "{}".
  ObjectWriter empty(out);
  empty.end();
  EXPECT_EQ(out, R"({"a":1,"b":"x"}{})");
}

}  // namespace
}  // namespace varn::json
