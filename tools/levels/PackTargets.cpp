/*
 * Keeps the target figures of each pack in one constant table and finds a row by its key.
 */
#include "tools/levels/PackTargets.h"

#include <stdexcept>
#include <string>

namespace {
// The figures depend on each other: each row's start counts and end counts both add up to its
// levels (94 + 176 + 234 + 277 + 19 = 800), and the path and off-path means add up to the tile
// mean within 0.1.
const PackTargets kPacks[] = {
    {"beginner", 800, {13, 29, 20.5}, {11, 19, 17.5}, {0, 10, 3.1}, 57.2, 137, 20.8, 20.5,
     {18.5, 9.6, 17.9, 18.0, 17.9, 18.2}, {94, 176, 234, 277, 19}, {107, 79, 96, 120, 138, 260}, 122},
    {"medium", 800, {13, 37, 24.4}, {10, 29, 18.2}, {0, 15, 6.1}, 49.2, 162, 30.2, 23.6,
     {19.7, 9.5, 17.3, 18.0, 17.7, 17.8}, {80, 183, 239, 279, 19}, {89, 83, 102, 118, 128, 280}, 116},
    {"hard", 800, {17, 44, 31.2}, {12, 41, 23.2}, {1, 23, 8.0}, 35.0, 423, 36.0, 30.5,
     {24.5, 8.7, 16.7, 16.7, 16.8, 16.6}, {105, 210, 256, 219, 10}, {125, 130, 105, 130, 173, 137}, 148},
    {"extra", 1100, {20, 41, 30.6}, {12, 29, 23.2}, {1, 17, 7.4}, 36.2, 628, 31.1, 30.6,
     {24.2, 8.4, 17.0, 16.6, 17.0, 16.8}, {163, 286, 302, 342, 7}, {184, 186, 182, 176, 179, 193}, 199},
};
}  // namespace

const PackTargets& PackTargets::Of(std::string_view key) {
  for (const PackTargets& pack : kPacks)
    if (key == pack.key) return pack;
  throw std::runtime_error("pack \"" + std::string(key) + "\" has no figures to be held to in tools/levels/PackTargets.cpp");
}
