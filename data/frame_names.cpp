/*
 * Builds a frame's file name with the number padded to two digits: prefix and 7 give prefix07.jpg.
 */
#include "data/frame_names.h"

namespace tibbo::data {

std::string actionFrameName(std::string_view framePrefix, int number) {
  std::string digits = std::to_string(number);
  if (number < 10) digits.insert(0, 1, '0');
  return std::string(framePrefix) + digits + ".jpg";
}

}  // namespace tibbo::data
