/*
 * Checks that a JSON value is quoted as its compact dump, cut to at most 40 characters, and that
 * the cost does not grow with the depth of nesting.
 */
#include "engine/JsonExcerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;

// A cut text keeps 37 characters and adds "...": the array of five numbers below dumps to 56
// characters and stops after "444".
struct Case {
  json value;
  const char* expected;
};

TEST(JsonExcerpt, QuotesTheValueAsJsonCutToItsLength) {
  const Case cases[] = {
      {json(1.5), "1.5"},
      {json("abc"), "\"abc\""},
      {json(nullptr), "null"},
      {json::parse(R"({"a": [1, 2], "b": {}})"), R"({"a":[1,2],"b":{}})"},
      {json::array(), "[]"},
      {json(std::string(50, 'x')), "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
      {json::parse("[1111111111, 2222222222, 3333333333, 4444444444, 5555555555]"),
       "[1111111111,2222222222,3333333333,444..."},
      {json("\xff"), "\"\xef\xbf\xbd\""},  // not UTF-8: the replacement character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonExcerpt(c.value), c.expected);
    // The replace handler is needed for the "\xff" case, as the default strict one throws on
    // invalid UTF-8.
    const std::string whole = c.value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (whole.size() <= 40) {
      EXPECT_EQ(JsonExcerpt(c.value), whole);  // short values: the plain dump, unchanged
    }
  }
}

TEST(JsonExcerpt, DeepNestingCostsOnlyTheExcerpt) {
  const int depth = 1000000;  // far past what a recursive dump survives
  const json value = json::parse(std::string(depth, '[') + std::string(depth, ']'));
  EXPECT_EQ(JsonExcerpt(value), "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...");
  EXPECT_EQ(JsonExcerpt(json::parse("[[[[]]]]")), "[[[[]]]]");
}

}  // namespace
