// The quick JSON reader gives the library's value, with the library's number kinds, for
// every document, and the library's error for every bad one: plain documents it reads
// itself, the rest it hands over.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/json_read.h"

namespace zr::test {
namespace {

using nlohmann::json;

// Equal values of equal kinds all the way down (the library's == calls 1 and 1.0 equal).
::testing::AssertionResult same(const json& a, const json& b, const std::string& at = "") {
  if (a.type() != b.type()) return ::testing::AssertionFailure() << at << ": kinds differ";
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member counts differ";
    for (auto it = a.begin(); it != a.end(); ++it) {
      if (!b.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
      if (auto r = same(*it, b[it.key()], at + "/" + it.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = same(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
  return ::testing::AssertionSuccess();
}

TEST(JsonRead, ReadsWhatTheLibraryReads) {
  const char* docs[] = {
      R"({"name":"Car","position":[1.5,-2,3e2],"tags":[],"o":{},"on":true,"off":false,"none":null})",
      " \t\r\n[0, -0, 1, -1, 0.0, -0.0, 1E5, 1e-5, 2.5e+3, 18446744073709551615, -9223372036854775808] \n",
      R"([18446744073709551616, -9223372036854775809, 1e308, 4.9e-324, 0.1, 123456789.123456789])",
      R"({"a":1,"a":{"b":2}})",                               // the last of a key given twice
      R"({"esc":"q\" b\\ s\/ \b\f\n\r\t end","empty":""})",  // the short escapes
      R"({"u":"\u00e9 \ud83d\ude00","raw":"caf\u00e9"})",     // \u escapes: the library's
      "{\"utf8\":\"caf\xc3\xa9 \xe2\x82\xb9\"}",             // bytes above 127: the library's
      R"("just a string")", "42", "-7", "true", "null", "[[[[[]]]]]",
      // arrays beside and inside arrays, of other lengths, as their elements are gathered
      R"([[1,2,3],[4],[[5,6],7,[8,[9,10]]],[],{"k":[11,[12]],"l":[]},[13,14]])",
  };
  for (const char* d : docs) {
    SCOPED_TRACE(d);
    EXPECT_TRUE(same(parse_json(d), json::parse(d)));
  }
}

TEST(JsonRead, BadDocumentsFailWithTheLibrarysError) {
  const char* docs[] = {
      "", "   ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[01]", "[1.]", "[.5]", "[1e]", "[-]",
      "[+1]", "[1e400]", "[tru]", "[nul]", "\"open", "\"bad \\x escape\"", "\"tab\there\"", "{} {}", "[1] x",
      "{\"bad\":\"\xff\"}", "[1,2", "[\"a\"\"b\"]",
  };
  for (const char* d : docs) {
    SCOPED_TRACE(d);
    std::string theirs;
    try {
      const json ignored = json::parse(d);
      ADD_FAILURE() << "the library reads it";
    } catch (const json::exception& e) {
      theirs = e.what();
    }
    try {
      const json ignored = parse_json(d);
      ADD_FAILURE() << "read as if it were good";
    } catch (const json::exception& e) {
      EXPECT_EQ(std::string(e.what()), theirs);
    }
  }
}

TEST(JsonRead, DeepDocumentsAreReadLikeShallowOnes) {
  for (int depth : {100, 600, 2000}) {
    const std::string d = std::string(depth, '[') + "1" + std::string(depth, ']');
    EXPECT_TRUE(same(parse_json(d), json::parse(d))) << depth;
  }
}

// Every JSON file the game ships reads the same both ways.
// Packed as the library packs: every width of number, string, list and map it writes.
TEST(JsonRead, PackedValuesReadBackAsTheLibraryReadsThem) {
  json big_list = json::array(), long_list = json::array(), wide = json::object(), many = json::object();
  for (int i = 0; i < 70000; ++i) big_list.push_back(i % 3 == 0 ? json(i) : i % 3 == 1 ? json(-i) : json(i * 0.5));
  for (int i = 0; i < 300; ++i) long_list.push_back("s" + std::to_string(i));
  for (int i = 0; i < 20; ++i) wide["k" + std::to_string(i)] = i;
  for (int i = 0; i < 70000; ++i) many["m" + std::to_string(i)] = nullptr;
  const json docs[] = {
      json::parse(R"({"name":"Car","position":[1.5,-2,3e2],"tags":[],"o":{},"on":true,"off":false,"none":null})"),
      json::parse("[0, 127, 128, 255, 256, 65535, 65536, 4294967295, 4294967296, 18446744073709551615]"),
      json::parse("[-1, -32, -33, -128, -129, -32768, -32769, -2147483648, -2147483649, -9223372036854775808]"),
      json::parse("[0.5, 0.1, -0.0, 1e308, 4.9e-324, 3.4028234663852886e38, 123456789.123456789]"),
      json(std::string(31, 'a')), json(std::string(32, 'b')), json(std::string(256, 'c')),
      json(std::string(70000, 'd')), json::parse(R"({"u":"caf\u00e9 \ud83d\ude00","":""})"),
      big_list, long_list, wide, many, json::parse(R"([[[[[]]]],{"a":{"b":{}}}])"),
  };
  for (const json& d : docs) {
    SCOPED_TRACE(d.dump().substr(0, 80));
    const auto bytes = json::to_msgpack(d);
    EXPECT_TRUE(same(read_packed_json(bytes), json::from_msgpack(bytes)));
  }
}

TEST(JsonRead, BadPackedBytesFailWithTheLibrarysError) {
  const std::vector<std::vector<std::uint8_t>> cases = {
      {},                  // nothing
      {0x92, 0x01},        // a list of two with one element
      {0xa5, 'a', 'b'},    // a string cut short
      {0x81, 0x01, 0x02},  // a map whose key is no string
      {0xcb, 0x00, 0x00},  // a double cut short
      {0xc1},              // a byte MessagePack never uses
      {0x01, 0x02},        // bytes after the value
  };
  for (const auto& bytes : cases) {
    std::string library, ours;
    try {
      library = "read " + json::from_msgpack(bytes).dump();
    } catch (const json::exception& e) {
      library = e.what();
    }
    try {
      ours = "read " + read_packed_json(bytes).dump();
    } catch (const json::exception& e) {
      ours = e.what();
    }
    EXPECT_EQ(ours, library);
  }
}

TEST(JsonRead, TheShippedFilesReadAlike) {
  const char* root = std::getenv("ZORVO_ASSETS");
  if (!root) GTEST_SKIP() << "ZORVO_ASSETS is not set";
  size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    SCOPED_TRACE(e.path().string());
    EXPECT_TRUE(same(parse_json(ss.str()), json::parse(ss.str())));
    ++files;
  }
  EXPECT_GT(files, 20u);
}

}  // namespace
}  // namespace zr::test
