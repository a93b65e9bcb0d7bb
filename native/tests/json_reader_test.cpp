// The JSON reader through parse_value: syntax messages with their positions, number
// classes, strings, objects, nesting, and the texts that name values in messages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "json/parse.hpp"
#include "json/reader.hpp"

namespace varn::json {
namespace {

// Built from C string literals, so a text here ends at its first NUL byte and can't hold one.
struct Case {
  std::string text;
  std::string error;
};

TEST(JsonReader, SyntaxFaultsPointAtTheOffendingByte) {
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"]", "expected value at line 1 column 1"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{,}", "key must be a string at line 1 column 2"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\", "EOF while parsing a string at line 1 column 2"},
      {"\"\\u12x4\"", "invalid escape at line 1 column 6"},
      {"\"\\u12\"", "EOF while parsing a string at line 1 column 6"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\ud800\\n\"", "unexpected end of hex escape at line 1 column 9"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\ud800", "EOF while parsing a string at line 1 column 7"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.a", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"1e99999999999", "number out of range at line 1 column 12"},
      {"[\n  1,\n]", "trailing comma at line 3 column 1"},
      {"{\n  \"a\": trux}", "expected ident at line 2 column 11"},
      {"{\n  \"a\": tru\n}", "expected ident at line 3 column 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Value> r = parse_value(c.text);
    // Reading error() below makes sense only for a failed result, so a text that parses ends the
    // test here.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.error);
  }
}

// Runs of white space that reach the very end of the text, each in a buffer of exactly its
// size, so that the sanitizer builds catch a read past the end (a std::string's terminator
// would hide it).
TEST(JsonReader, WhiteSpaceRunsEndingTheTextStayInsideIt) {
  // Three heads leave the text unfinished: an open object, a list after its comma, and no value at
  // all. The head "{}\n" is complete, so the blanks after it are allowed trailing space.
  for (const std::string head : {"{\n", "[1,\n", "{}\n", "\n"}) {
    // Each length from 0 to 48 is tried, so a reader that takes blanks in blocks of 8, 16 or 32
    // bytes meets the end of the buffer at each offset within a block.
    for (std::size_t blanks = 0; blanks <= 48; ++blanks) {
      const std::string text = head + std::string(blanks, ' ');
      SCOPED_TRACE(testing::Message() << head.size() << " + " << blanks);
      // Holds the text without a terminator. No head is empty, so the size is at least 1 even with
      // no blanks.
      auto exact = std::make_unique<char[]>(text.size());
      std::memcpy(exact.get(), text.data(), text.size());
      // The length is passed explicitly because the buffer has no NUL for string_view to find.
      Result<Value> r = parse_value(std::string_view(exact.get(), text.size()));
      EXPECT_EQ(r.ok(), head == "{}\n");
      if (!r.ok()) {
        // Only the common start is compared, since the rest depends on the head: "{\n" ends inside
        // an object, "[1,\n" while waiting for a value.
        EXPECT_NE(r.error().find("EOF while parsing"), std::string::npos) << r.error();
      }
    }
  }
}

// A whole number without a sign is unsigned 64-bit, a negative one is signed 64-bit, and one with
// a fraction or exponent is a double. Whole numbers outside those ranges become doubles instead of
// failing: 18446744073709551615 is still unsigned, one more is not.
TEST(JsonReader, NumbersKeepTheirClass) {
  using U = std::uint64_t;
  using I = std::int64_t;
  EXPECT_EQ(*parse_value("0"), Value(U{0}));
  EXPECT_EQ(*parse_value("18446744073709551615"), Value(U{18446744073709551615u}));
  EXPECT_EQ(*parse_value("76561198012345678"), Value(U{76561198012345678u}));  // beyond 2^53, exact
  EXPECT_EQ(*parse_value("-5"), Value(I{-5}));
  EXPECT_EQ(*parse_value("-9223372036854775808"), Value(I{INT64_MIN}));
  EXPECT_EQ(*parse_value("1.5"), Value(1.5));
  EXPECT_EQ(*parse_value("1e2"), Value(100.0));
  EXPECT_EQ(*parse_value("2.5E-1"), Value(0.25));
  EXPECT_EQ(*parse_value("18446744073709551616"), Value(18446744073709551616.0));
  // One below INT64_MIN. As a double it rounds to -2^63, the same quantity as INT64_MIN, so it is
  // the class of the value that tells the two cases apart.
  EXPECT_EQ(*parse_value("-9223372036854775809"), Value(-9223372036854775809.0));
  EXPECT_EQ(*parse_value("0.1"), Value(0.1));  // correctly rounded
  // Too small a number quietly becomes zero, whereas too large a one, such as 1e400, is an error.
  EXPECT_EQ(*parse_value("1e-400"), Value(0.0));
  // With zero digits the size of the exponent doesn't matter, so this is no range error although
  // 1e99999999999 is.
  EXPECT_EQ(*parse_value("0e99999999999"), Value(0.0));
  Value minus_zero = *parse_value("-0");
  // "-0" becomes a double because an integer can't hold a negative zero. The sign is tested with
  // signbit, since -0.0 == 0.0 would let a lost sign pass.
  ASSERT_TRUE(std::holds_alternative<double>(minus_zero.v));
  EXPECT_TRUE(std::signbit(std::get<double>(minus_zero.v)));
}

TEST(JsonReader, StringsDecodeEscapes) {
  EXPECT_EQ(*parse_value(R"("a\"b\\c\/d\b\f\n\r\t")"), Value("a\"b\\c/d\b\f\n\r\t"));
  // One escape for each UTF-8 length below the surrogates: U+0041 takes one byte, U+00E9 two and
  // U+20AC three.
  EXPECT_EQ(*parse_value(R"("\u0041\u00e9\u20ac")"), Value("A\xC3\xA9\xE2\x82\xAC"));
  // A surrogate pair joins into one code point: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which
  // takes four bytes in UTF-8.
  EXPECT_EQ(*parse_value(R"("\ud83d\ude00")"), Value("\xF0\x9F\x98\x80"));
  EXPECT_EQ(*parse_value("\"caf\xC3\xA9\""), Value("caf\xC3\xA9"));
  std::string long_text(100, 'x');
  // An escape between two long plain runs: the bytes before and after it must both arrive whole
  // and in order.
  EXPECT_EQ(*parse_value("\"" + long_text + "\\n" + long_text + "\""), Value(long_text + "\n" + long_text));
}

TEST(JsonReader, ObjectsKeepOneEntryPerKeyInByteOrder) {
  Value v = *parse_value(R"({"b":1,"a":2,"a":3,"\u0061b":[true,false,null],"B":{}})");
  // Listed in the order the reader must give: "B" is byte 0x42 and comes before "a", 0x61, and "a"
  // comes before the longer "ab".
  Object expected = {{"B", Object{}}, {"a", std::uint64_t{3}}, {"ab", Array{true, false, nullptr}},
                     {"b", std::uint64_t{1}}};
  EXPECT_EQ(v, Value(expected));
  EXPECT_EQ(*parse_value(" [ ] "), Value(Array{}));
}

// nested_arrays(3) gives "[[[]]]". The depth must not be negative, as it becomes an unsigned
// length.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// 127 open levels are accepted and the 128th is refused at its own opening bracket, hence column
// 128.
TEST(JsonReader, NestingStopsAtTheHundredTwentyEighthLevel) {
  EXPECT_TRUE(parse_value(nested_arrays(127)).ok());
  Result<Value> deep = parse_value(nested_arrays(128));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error(), "recursion limit exceeded at line 1 column 128");
  // Arrays and objects share one depth count: after 127 arrays the brace is level 128 and fails
  // just as a bracket would.
  Result<Value> deep_objects = parse_value(std::string(127, '[') + "{\"a\":1}" + std::string(127, ']'));
  ASSERT_FALSE(deep_objects.ok());
  EXPECT_EQ(deep_objects.error(), "recursion limit exceeded at line 1 column 128");
}

TEST(JsonReader, ValuesFoundAreNamedAsInMessages) {
  const std::pair<Value, std::string> cases[] = {
      {nullptr, "null"},
      {true, "boolean `true`"},
      {false, "boolean `false`"},
      {std::uint64_t{5}, "integer `5`"},
      {std::int64_t{-5}, "integer `-5`"},
      {1.5, "floating point `1.5`"},
      {3.0, "floating point `3.0`"},
      {"x", "string \"x\""},
      {"a\"b\\c\n\x01", "string \"a\\\"b\\\\c\\n\\u{1}\""},
      {Array{}, "sequence"},
      {Object{}, "map"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(describe_unexpected(value), text);
}

// Digits are the fewest that read back as the same double, so 2^64 shows as 1.8446744073709552e19
// and not in full. 1e15 is still plain and 1e16 is not; on the small side 0.00001 is plain and
// 1e-7 is not. Positive exponents carry no plus sign here, unlike the output of write_double.
TEST(JsonReader, FloatsInMessagesUseShortestDigits) {
  const std::pair<double, std::string> cases[] = {
      {0.0, "0.0"},       {-0.0, "-0.0"},      {3.0, "3.0"},     {100.0, "100.0"},
      {1.5, "1.5"},       {0.1, "0.1"},        {1e15, "1000000000000000.0"},
      {1e16, "1e16"},     {1.5e16, "1.5e16"},  {0.0001, "0.0001"}, {0.00001, "0.00001"},
      {1.5e-7, "1.5e-7"}, {1e-7, "1e-7"},      {2.0 / 3.0, "0.6666666666666666"},
      {18446744073709551616.0, "1.8446744073709552e19"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(format_float_for_message(d), text);
}

}  // namespace
}  // namespace varn::json
