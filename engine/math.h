#pragma once
// Small value types shared by the engine and the game: vectors, colours and rectangles, and the
// few operations on them that the game repeats.

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// Colour with channels in [0, 1], as authored in scene files.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One step of `maxDelta` from `current` toward `target` that never passes it: a step at least as
// long as the distance lands exactly on the target. A negative step moves away from the target;
// on the target there is no direction to move away in, so it stays there.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (current == target) return target;
  return current < target ? std::min(current + maxDelta, target) : std::max(current - maxDelta, target);
}
// The same along the straight line between two points.
template <class V>
  requires std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3>
V MoveTowards(V current, V target, float maxDelta) {
  float distance = (target - current).Length();
  if (distance <= maxDelta || distance == 0) return target;
  return current + (target - current) * (maxDelta / distance);
}

}  // namespace engine
