/*
 * Checks that actionFrameName appends a frame number to a prefix as two digits, zero-padded below
 * ten, and adds the .jpg extension.
 */
#include "data/frame_names.h"

#include <gtest/gtest.h>

#include <string>

namespace tibbo::data {
namespace {

TEST(ActionFrameName, TheRowsPrefixThenTwoDigitsWithALeadingZeroBelowTen) {
  const struct {
    const char* prefix;
    int number;
    const char* name;
  } cases[] = {
      {"scratch/cat_scratch00", 1, "scratch/cat_scratch0001.jpg"},
      {"scratch/cat_scratch00", 9, "scratch/cat_scratch0009.jpg"},
      {"scratch/cat_scratch00", 10, "scratch/cat_scratch0010.jpg"},
      {"drink/cat_drink00", 81, "drink/cat_drink0081.jpg"},
      {"pie/pie00", 99, "pie/pie0099.jpg"},
  };
  // For example, the prefix "scratch/cat_scratch00" with frame 9 gains "09", giving
  // "scratch/cat_scratch0009.jpg".
  for (const auto& c : cases) EXPECT_EQ(actionFrameName(c.prefix, c.number), c.name);
}

}  // namespace
}  // namespace tibbo::data
