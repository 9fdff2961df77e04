// The action table's sound files: the eighteen files the sounds folder must hold.
#include "data/action_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tibbo::data {
namespace {

TEST(ActionTable, NamesEighteenSoundFilesOnceEachWithTheThreeFarts) {
  const std::vector<std::string> files = allSoundFiles();
  EXPECT_EQ(files.size(), 18u);
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), files.size());
  for (int digit = 1; digit <= fartSoundCount; ++digit)
    EXPECT_EQ(std::count(files.begin(), files.end(), fartSoundName(digit)), 1) << digit;
  EXPECT_EQ(fartSoundName(2), "fart002.wav");
  EXPECT_EQ(files.front(), "scratch_kratzen.wav");
}

}  // namespace
}  // namespace tibbo::data
