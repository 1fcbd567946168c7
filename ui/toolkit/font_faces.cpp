#include "ui/toolkit/font_faces.h"

#include <array>

namespace weektimer {

namespace {

// Arial's metric twins, then faces of the same design.
constexpr std::array<std::string_view, 6> ArialFaces = {
    "Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "Nimbus Sans L", "Helvetica"};

constexpr std::array<std::string_view, 6> NarrowFaces = {
    "Arial Narrow",     "Liberation Sans Narrow", "Nimbus Sans Narrow", "Nimbus Sans L Condensed",
    "Helvetica Narrow", "DejaVu Sans Condensed"};

template <std::size_t N>
void Append(std::vector<std::string>& faces, const std::array<std::string_view, N>& more) {
  for (std::string_view face : more)
    if (face != faces.front()) faces.emplace_back(face);
}

}  // namespace

std::vector<std::string> NearestFaces(std::string_view name) {
  std::vector<std::string> faces{std::string(name)};
  if (name == "Arial Narrow") {
    Append(faces, NarrowFaces);
    Append(faces, ArialFaces);
  } else if (name == "Arial") {
    Append(faces, ArialFaces);
  } else if (name == "MS Sans Serif") {
    // Its widths are closest to Arial's (the longest weekday name must fit the weekday list).
    faces.emplace_back("Microsoft Sans Serif");
    Append(faces, ArialFaces);
  }
  return faces;
}

}  // namespace weektimer
