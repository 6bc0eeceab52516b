#pragma once
// A seeded monkey: random input for the game's --script, one event at a time
// (taps, drags, presses released elsewhere, back keys, trips to the
// background, waits short and long). Its taps land half the time inside a
// control it was shown (rects from the game's own dumps: buttons, tiles, the
// valve), so it gets somewhere on every screen, and the rest anywhere on the
// canvas. The same seed gives the same script on every machine: the generator
// is our own (splitmix64), not a standard library distribution.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Monkey {

struct Rect {
  float left, top, width, height;
};

class Random {
 public:
  explicit Random(uint64_t seed) : m_state(seed) {}
  uint64_t Next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [a, b] (whole numbers).
  int Between(int a, int b) { return a + static_cast<int>(Next() % static_cast<uint64_t>(b - a + 1)); }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
  bool Chance(float p) { return Unit() < p; }

 private:
  uint64_t m_state;
};

// Every control a dump shows on the canvas: interactable widgets, the board's
// tiles, the valve.
// With `pathPart`, only those whose path contains it.
inline std::vector<Rect> ControlsIn(const nlohmann::json& dump, const std::string& pathPart = "") {
  std::vector<Rect> out;
  for (const auto& o : dump["objects"]) {
    if (!o.contains("rect") || !o.value("active", true)) continue;
    if (!pathPart.empty() && o.value("path", std::string()).find(pathPart) == std::string::npos) continue;
    const bool control =
        o.value("interactable", false) || o.contains("dx") || o.contains("opened") || o.contains("isOn");
    if (!control) continue;
    Rect r{o["rect"][0].get<float>(), o["rect"][1].get<float>(), o["rect"][2].get<float>(), o["rect"][3].get<float>()};
    if (r.width > 0 && r.height > 0 && r.left < 720 && r.top < 1280 && r.left + r.width > 0 && r.top + r.height > 0)
      out.push_back(r);
  }
  return out;
}

class Generator {
 public:
  static constexpr int kWidth = 720, kHeight = 1280;

  explicit Generator(uint64_t seed, std::vector<Rect> controls = {})
      : m_random(seed), m_controls(std::move(controls)) {}

  void AddControls(const std::vector<Rect>& more) { m_controls.insert(m_controls.end(), more.begin(), more.end()); }
  // Places no press or release lands in (a long run that must stay put).
  void Avoid(const std::vector<Rect>& places) { m_avoid.insert(m_avoid.end(), places.begin(), places.end()); }
  Random& Rand() { return m_random; }

  // One event: its script lines (each ending in a newline).
  std::string Event() {
    const int roll = m_random.Between(0, 999);
    std::string s;
    if (roll < 450) {
      s = Tap();
    } else if (roll < 600) {
      s = Drag();
    } else if (roll < 650) {
      const Point a = Anywhere(), b = Anywhere();
      s = "press " + a.Text() + "\n" + Wait(0, 20) + "release " + b.Text() + "\n";
    } else if (roll < 675) {
      s = "key back\n";
    } else if (roll < 700) {
      s = "pause\n" + Wait(0, 40) + "resume\n";
    } else if (roll < 970) {
      s = Wait(1, 12);
    } else {
      s = Wait(60, 300);  // long enough for a turn, a panel or an ad to finish
    }
    if (s.empty()) s = "wait 1\n";
    return s;
  }

  // `count` events, each followed by a short wait so the game sees them apart.
  std::string Events(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += Event() + Wait(0, 3);
    return s;
  }

 private:
  struct Point {
    int x, y;
    std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
  };

  bool Avoided(const Point& p) const {
    for (const Rect& r : m_avoid)
      if (p.x >= r.left && p.x <= r.left + r.width && p.y >= r.top && p.y <= r.top + r.height) return true;
    return false;
  }
  Point Anywhere() {
    Point p{m_random.Between(0, kWidth - 1), m_random.Between(0, kHeight - 1)};
    for (int tries = 0; tries < 100 && Avoided(p); ++tries)
      p = {m_random.Between(0, kWidth - 1), m_random.Between(0, kHeight - 1)};
    return p;
  }
  Point OnAControl() {
    if (m_controls.empty()) return Anywhere();
    const Rect& r = m_controls[static_cast<size_t>(m_random.Between(0, static_cast<int>(m_controls.size()) - 1))];
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    return {clamp(static_cast<int>(r.left + r.width * (0.1f + 0.8f * m_random.Unit())), 0, kWidth - 1),
            clamp(static_cast<int>(r.top + r.height * (0.1f + 0.8f * m_random.Unit())), 0, kHeight - 1)};
  }
  Point Somewhere() { return m_random.Chance(0.6f) ? OnAControl() : Anywhere(); }

  std::string Tap() { return "tap " + Somewhere().Text() + "\n"; }
  std::string Drag() {
    const Point a = Somewhere();
    // Mostly a turn's worth around a tile, now and then across the screen.
    const int reach = m_random.Chance(0.8f) ? 160 : 900;
    Point b{a.x + m_random.Between(-reach, reach), a.y + m_random.Between(-reach, reach)};
    b.x = b.x < 0 ? 0 : b.x >= kWidth ? kWidth - 1 : b.x;
    b.y = b.y < 0 ? 0 : b.y >= kHeight ? kHeight - 1 : b.y;
    if (Avoided(b)) b = a;
    return "drag " + a.Text() + " " + b.Text() + " " + std::to_string(m_random.Between(1, 40)) + "\n";
  }
  std::string Wait(int lo, int hi) {
    const int n = m_random.Between(lo, hi);
    return n > 0 ? "wait " + std::to_string(n) + "\n" : std::string();
  }

  Random m_random;
  std::vector<Rect> m_controls;
  std::vector<Rect> m_avoid;
};

// The frames a script takes, as the game's script runner spends them: a wait
// its count, a tap two, a drag its frames and one, a move its frames, other input one, a dump or
// a screenshot none. With it the frame of a quit in the log tells how many of
// a script's events ran.
inline int FramesOf(const std::string& lines) {
  int frames = 0;
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::string op = line.substr(0, line.find(' '));
    if (op == "wait") {
      frames += std::stoi(line.substr(5));
    } else if (op == "tap" || op == "tap-object") {
      frames += 2;
    } else if (op == "drag" || op == "drag-object") {
      frames += std::stoi(line.substr(line.rfind(' ') + 1)) + 1;
    } else if (op == "move-object") {
      frames += std::stoi(line.substr(line.rfind(' ') + 1));
    } else if (op == "dump" || op == "screenshot") {
    } else {
      frames += 1;
    }
  }
  return frames;
}

}  // namespace Monkey
