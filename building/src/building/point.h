#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quenro::building {

// A point or a vector of the plan: x to the right, y upwards on the drawing.
struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

constexpr Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
constexpr Point operator-(Point a) {
    return {-a.x, -a.y};
}
constexpr Point operator*(double factor, Point a) {
    return {factor * a.x, factor * a.y};
}
constexpr Point operator/(Point a, double divisor) {
    return {a.x / divisor, a.y / divisor};
}

constexpr double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
constexpr double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

inline bool is_finite(Point a) {
    return std::isfinite(a.x) && std::isfinite(a.y);
}

// A quarter turn counter-clockwise.
constexpr Point left_of(Point direction) {
    return {-direction.y, direction.x};
}

// Not std::hypot, whose last bit differs between C libraries.
inline double length(Point a) {
    return std::sqrt(dot(a, a));
}

// The unit vector from `from` towards `to`; the zero vector when they coincide.
inline Point direction_between(Point from, Point to) {
    constexpr double shortest = 1e-9;
    return (to - from) / std::max(length(to - from), shortest);
}

// Degrees counter-clockwise from the x axis, -180 to 180.
inline double angle_of(Point direction) {
    return std::atan2(direction.y, direction.x) * (180 / std::numbers::pi);
}

// The unit vector that points `degrees` counter-clockwise from the x axis.
inline Point direction_at(double degrees) {
    const double radians = degrees * (std::numbers::pi / 180);
    return {std::cos(radians), std::sin(radians)};
}

}  // namespace quenro::building
