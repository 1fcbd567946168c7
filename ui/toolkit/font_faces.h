// Where the system lacks a font the window names: the faces that stand in
// for it, nearest first. Shared by every backend, which takes the first one
// it has installed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace weektimer {

// `name` itself first, then its stand-ins: a condensed face stands in for a
// condensed one before any face of normal width does, and a face with the
// same widths (a metric twin) before one that only looks alike.
std::vector<std::string> NearestFaces(std::string_view name);

}  // namespace weektimer
