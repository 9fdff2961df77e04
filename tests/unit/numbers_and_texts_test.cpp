/*
 * Tests small platform helpers: the seeded random number source, number and text formatting,
 * little-endian packing of ints, and the texts of the run-time error box. seedRandomAt returns the
 * generator state it sets. The random tests call it first and work out from it the draws that must
 * follow, so they depend on the order of their calls.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "common/bytes.h"
#include "platform/random.h"
#include "platform/run_time_error.h"
#include "platform/texts.h"

namespace tibbo::platform {
namespace {

// From the cases: reversed bounds are swapped and both are clamped into 0 to 32767. So -5..3 gives
// 0..3, -3..-1 gives 0..0, and 0..INT_MAX gives 0..32767.
TEST(RandomNumber, StaysWithinBoundsAfterClampingAndSwapping) {
  struct Case {
    int lo, hi, expectLo, expectHi;
  };
  const Case cases[] = {{1, 2, 1, 2}, {2, 1, 1, 2},   {-5, 3, 0, 3},
                        {5, 5, 5, 5}, {-3, -1, 0, 0}, {0, INT_MAX, 0, 32767}};
  seedRandomAt(12345);
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int r = randomNumber(c.lo, c.hi);
      ASSERT_GE(r, c.expectLo) << c.lo << ".." << c.hi;
      ASSERT_LE(r, c.expectHi) << c.lo << ".." << c.hi;
      seen.insert(r);
    }
    // Only spans of at most four values are checked for full coverage, where 2000 draws all but
    // surely hit each one.
    if (c.expectHi - c.expectLo < 4) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.expectHi - c.expectLo + 1))
          << "every value of " << c.lo << ".." << c.hi << " comes up";
    }
  }
}

TEST(SeedRandom, CounterGrowsByTheSeedModulo256Plus100) {
  for (std::uint32_t tick : {0u, 42u, 1000u, 0xFFFFFFF0u}) {
    const std::uint32_t first = seedRandomAt(tick);
    const std::uint32_t second = seedRandomAt(tick);
    // Unsigned subtraction keeps the difference right even if the counter wraps. A first value of
    // 300 would give 300 % 256 + 100 = 144 more.
    EXPECT_EQ(second - first, first % 256u + 100u) << "tick " << tick;
  }
}

TEST(RandomNumber, IsTheLowerBoundPlusA15BitDrawModuloTheSpan) {
  // The generator: state = state * 1103515245 + 12345, draw = (state / 65536) mod 32768.
  const std::uint32_t seed = seedRandomAt(5000);
  std::uint32_t state = seed * 1103515245u + 12345u;
  const int first = static_cast<int>((state / 65536u) % 32768u);
  state = state * 1103515245u + 12345u;
  const int second = static_cast<int>((state / 65536u) % 32768u);
  // The first draw serves the first call: a draw of 10000 gives 10000 % 3 = 1, so the result is 6.
  EXPECT_EQ(randomNumber(5, 7), 5 + first % 3);
  EXPECT_EQ(randomNumber(1, 2), 1 + second % 2);
}

TEST(NumberToText, IntegersAndDoubles) {
  EXPECT_EQ(numberToText(0), "0");
  EXPECT_EQ(numberToText(7), "7");
  EXPECT_EQ(numberToText(-12), "-12");
  EXPECT_EQ(numberToText(INT_MIN), "-2147483648");
  EXPECT_EQ(numberToText(8.0), "8");
  EXPECT_EQ(numberToText(0.1), "0.1");
  // Doubles keep at most 13 significant digits, drop trailing zeros, and switch to exponent form
  // for large values.
  EXPECT_EQ(numberToText(1.0 / 3.0), "0.3333333333333");
  EXPECT_EQ(numberToText(1e20), "1e+20");
}

TEST(JoinTexts, EmptyCountsAsEmpty) {
  EXPECT_EQ(joinTexts("/pet", "/animations/"), "/pet/animations/");
  EXPECT_EQ(joinTexts("", "x"), "x");
  EXPECT_EQ(joinTexts("", ""), "");
}

TEST(OnOneLine, EachLineBreakIsASpace) {
  EXPECT_EQ(onOneLine("a\r\nb\rc\nd"), "a b c d");
  // A \r\n pair counts as one break, so these three characters give two spaces.
  EXPECT_EQ(onOneLine("\r\n\n"), "  ");
  EXPECT_EQ(onOneLine("大猫"), "大猫");
}

TEST(IntToBytes, LowByteFirst) {
  EXPECT_EQ(intToBytes(14), (Bytes{14, 0, 0, 0}));
  EXPECT_EQ(intToBytes(-1), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(RunTimeErrorText, TheBoxAndItsMessages) {
  EXPECT_EQ(runTimeErrorText(startWindowLoadFailedMessage),
            "运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
  EXPECT_EQ(missingFunctionMessage("SkinH_EL.dll", "SkinH_SetAero"),
            "无法找到指定DLL库文件“SkinH_EL.dll”中的输出命令“SkinH_SetAero”");
  EXPECT_EQ(missingFunctionMessage("", "SetProcessWorkingSetSize"),
            "无法找到指定DLL库文件中的输出命令“SetProcessWorkingSetSize”");
  EXPECT_EQ(outOfMemoryMessage(1024), "分配 1024 字节内存失败!");
}

}  // namespace
}  // namespace tibbo::platform
