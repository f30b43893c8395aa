// Numbers as text: shortest round trip, the same output the standard library's to_chars gives
// where it has one, and clear range errors.
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#if !defined(__EMSCRIPTEN__)
#include <charconv>
#endif

namespace sr {
namespace {

TEST(NumberText, FormatsShortestPlainOrScientific) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {
      {0.1f, "0.1"},       {1.f, "1"},           {-0.f, "-0"},
      {100.f, "100"},      {1e20f, "1e+20"},     {1.5e-7f, "1.5e-07"},
      {0.001f, "0.001"},   {123456789.f, "123456792"}, {FLT_MAX, "3.4028235e+38"},
      {1e-45f, "1e-45"},   {16777216.f, "16777216"},   {-2.5f, "-2.5"},
      {std::numeric_limits<float>::infinity(), "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::Format(c.v), c.text);
  EXPECT_EQ(NumberText::Format(0.1), "0.1");
  EXPECT_EQ(NumberText::Format(1e300), "1e+300");
  EXPECT_EQ(NumberText::Format(0.30000000000000004), "0.30000000000000004");
  EXPECT_EQ(NumberText::Format(std::nan("")), "nan");
}

// Random bit patterns: every finite value reads back exactly, and where the library has
// to_chars the text is the same as its.
TEST(NumberText, RoundTripsRandomValues) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    uint64_t bits = rng();
    uint32_t fbits = static_cast<uint32_t>(bits);
    float f;
    double d;
    std::memcpy(&f, &fbits, sizeof f);
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(f)) {
      std::string t = NumberText::Format(f);
      float back = 0;
      ASSERT_EQ(NumberText::Parse(t, back), NumberText::Read::Ok) << t;
      ASSERT_EQ(back, f) << t;
#if !defined(__EMSCRIPTEN__)
      char buf[64];
      ASSERT_EQ(t, std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr));
#endif
    }
    if (std::isfinite(d)) {
      std::string t = NumberText::Format(d);
      double back = 0;
      ASSERT_EQ(NumberText::Parse(t, back), NumberText::Read::Ok) << t;
      ASSERT_EQ(back, d) << t;
#if !defined(__EMSCRIPTEN__)
      char buf[64];
      ASSERT_EQ(t, std::string(buf, std::to_chars(buf, buf + sizeof buf, d).ptr));
#endif
    }
  }
}

TEST(NumberText, ParsesOnlyWholeNumbersInRange) {
  struct Case {
    const char* text;
    NumberText::Read doubleResult, floatResult;
    double value;
  } cases[] = {
      {"0", NumberText::Read::Ok, NumberText::Read::Ok, 0},
      {"-1.5", NumberText::Read::Ok, NumberText::Read::Ok, -1.5},
      {"2.", NumberText::Read::Ok, NumberText::Read::Ok, 2},
      {".25", NumberText::Read::Ok, NumberText::Read::Ok, 0.25},
      {"1E3", NumberText::Read::Ok, NumberText::Read::Ok, 1000},
      {"1e+2", NumberText::Read::Ok, NumberText::Read::Ok, 100},
      {"0e999", NumberText::Read::Ok, NumberText::Read::Ok, 0},
      {"1e300", NumberText::Read::Ok, NumberText::Read::OutOfRange, 1e300},
      {"-1e39", NumberText::Read::Ok, NumberText::Read::OutOfRange, -1e39},
      {"1e999", NumberText::Read::OutOfRange, NumberText::Read::OutOfRange, 0},
      {"1e-50", NumberText::Read::Ok, NumberText::Read::OutOfRange, 1e-50},
      {"1e-400", NumberText::Read::OutOfRange, NumberText::Read::OutOfRange, 0},
      {"", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"-", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {".", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"+1", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {" 1", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"1 ", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"1e", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"1e+", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"0x10", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"inf", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"nan", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
      {"1,5", NumberText::Read::Invalid, NumberText::Read::Invalid, 0},
  };
  for (const Case& c : cases) {
    double d = -7;
    float f = -7;
    EXPECT_EQ(NumberText::Parse(c.text, d), c.doubleResult) << c.text;
    EXPECT_EQ(NumberText::Parse(c.text, f), c.floatResult) << c.text;
    if (c.doubleResult == NumberText::Read::Ok) {
      EXPECT_EQ(d, c.value) << c.text;
    } else {
      EXPECT_EQ(d, -7) << "a failed read leaves the value alone: " << c.text;
    }
    if (c.floatResult == NumberText::Read::Ok) {
      EXPECT_EQ(f, static_cast<float>(c.value)) << c.text;
    }
  }
}

}  // namespace
}  // namespace sr
