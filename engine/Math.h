/*
 * Supplies plain value types and the geometry done on them: vectors, colours, canvas and pixel
 * rectangles, and the box of a turned one. Rectangles store a corner and a size, and rectangles
 * that only touch do not overlap. RectF's Union stretches to take in even an empty box, while
 * PixelRect's ignores empty ones, so the two are not interchangeable.
 */
#pragma once
// Small value types shared by the engine and the game.
#include <cmath>

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float _x, float _y) : x(_x), y(_y) {}
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float _x, float _y, float _z = 0) : x(_x), y(_y), z(_z) {}
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec2 xy() const { return {x, y}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float _r, float _g, float _b, float _a = 1) : r(_r), g(_g), b(_b), a(_a) {}
  // 0xRRGGBB with an optional alpha.
  static constexpr Color Hex(unsigned rgb, float a = 1) {
    // Each byte is shifted down, masked and scaled to 0..1: 0xffd54a splits into 255, 213 and 74,
    // giving about 1, 0.835 and 0.29.
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.f, static_cast<float>((rgb >> 8) & 0xff) / 255.f,
            static_cast<float>(rgb & 0xff) / 255.f, a};
  }
  Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

// Axis-aligned rectangle in canvas units (origin top-left, y down).
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  // The left and top edges are inside, the right and bottom ones outside, so a point on the edge
  // between two neighbours belongs to only one.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  RectF Intersect(const RectF& o) const {
    float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
    float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
    // Without an overlap the size is clamped to zero but the corner is kept: spans 0..10 and
    // 20..30 give x 20, width 0.
    return {x0, y0, std::fmax(0.f, x1 - x0), std::fmax(0.f, y1 - y0)};
  }
  bool Overlaps(const RectF& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  // The smallest rectangle holding both.
  RectF Union(const RectF& o) const {
    float x0 = std::fmin(x, o.x), y0 = std::fmin(y, o.y);
    return {x0, y0, std::fmax(x + w, o.x + o.w) - x0, std::fmax(y + h, o.y + o.h) - y0};
  }
  bool operator==(const RectF&) const = default;
};

// Axis-aligned rectangle of whole output pixels (origin top-left, y down).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
  // Widened before multiplying, so 65536 x 65536 does not overflow an int. The Empty test keeps
  // two negative sides from giving a positive area.
  long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Overlaps(const PixelRect& o) const {
    // The edge tests alone would accept a zero-width rectangle lying inside another, hence the
    // Empty checks.
    return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
  }
  bool Contains(const PixelRect& o) const {
    return o.x >= x && o.y >= y && o.Right() <= Right() && o.Bottom() <= Bottom();
  }
  // Empty when they do not overlap.
  PixelRect Intersect(const PixelRect& o) const {
    const int x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
    const int x1 = Right() < o.Right() ? Right() : o.Right(), y1 = Bottom() < o.Bottom() ? Bottom() : o.Bottom();
    // A miss or a bare touch returns the all-zero rectangle, so unlike RectF::Intersect no
    // position is left in an empty result.
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  PixelRect Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    const int x0 = x < o.x ? x : o.x, y0 = y < o.y ? y : o.y;
    const int x1 = Right() > o.Right() ? Right() : o.Right(), y1 = Bottom() > o.Bottom() ? Bottom() : o.Bottom();
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // A negative `by` shrinks, and may leave an empty rectangle: width 10 grown by -6 becomes -2.
  PixelRect Grown(int by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
  bool operator==(const PixelRect&) const = default;
};

constexpr float kPi = 3.14159265358979323846f;
inline float Deg2Rad(float d) { return d * kPi / 180.f; }
inline float Rad2Deg(float r) { return r * 180.f / kPi; }

// The axis-aligned box around a `size` rectangle centred at `centre` and
// turned by `rotationDeg`.
inline RectF TurnedBounds(Vec2 centre, Vec2 size, float rotationDeg) {
  // Quarter turns exactly: the float sine of 90 degrees is not quite 1.
  const float q = std::fmod(std::fabs(rotationDeg), 180.f);
  const float r = Deg2Rad(rotationDeg);
  // `q` folds the turn into half a circle, where the absolute sine and cosine repeat: -270 gives
  // 90, so 0 and 90 cover all quarter turns.
  const float c = q == 0 ? 1.f : q == 90 ? 0.f : std::fabs(std::cos(r));
  const float s = q == 0 ? 0.f : q == 90 ? 1.f : std::fabs(std::sin(r));
  const float sw = std::fabs(size.x), sh = std::fabs(size.y);
  // Adds what both sides project onto each axis: 4 x 2 becomes 2 x 4 at 90 degrees and about 4.24
  // x 4.24 at 45.
  const float w = sw * c + sh * s, h = sw * s + sh * c;
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}
