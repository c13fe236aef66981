#pragma once

namespace quenro::building {

// A stretch along one axis.
struct Interval {
    double lo = 0;
    double hi = 0;

    [[nodiscard]] constexpr double size() const { return hi - lo; }
    [[nodiscard]] constexpr bool contains(double value) const { return lo <= value && value <= hi; }
};

}  // namespace quenro::building
