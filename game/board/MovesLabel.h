#pragma once
// The top bar's count of moves: "Moves 14", and past four digits "Moves 9999+",
// so the text keeps the width the bar gives it.
#include <string>

namespace MovesLabel {

inline constexpr int kMostShown = 9999;

inline std::string For(int moves) {
  return moves > kMostShown ? "Moves " + std::to_string(kMostShown) + "+" : "Moves " + std::to_string(moves);
}

}  // namespace MovesLabel
