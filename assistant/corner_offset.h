// Where the character's top-left corner goes for a point it stands on: a step names the corner
// of the character ("LB", "RB", "MM", "LO", "RO") that lies on the step's place.
#pragma once

#include <cstdint>
#include <string_view>

namespace assistant {

struct CornerOffset {
  int32_t x = 0;
  int32_t y = 0;
};

// What is added to a point to get the top-left corner of a character `width` by `height`
// pixels whose `corner` lies on the point; an unknown corner is the top-left one ("LB").
inline CornerOffset CornerOffsetOf(std::string_view corner, int32_t width, int32_t height) {
  if (corner == "RB") return {-width, 0};
  if (corner == "MM") return {-width / 2, -height / 2};
  if (corner == "LO") return {0, -height};
  if (corner == "RO") return {-width, -height};
  return {};
}

}  // namespace assistant
