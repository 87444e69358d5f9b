#include "runtime/number.hpp"

#include <algorithm>
#include <cmath>

namespace kavro {
namespace {

// A double holds some 15 decimal digits. What a few operations leave beyond them is noise, so a magnitude that falls
// short of a boundary by no more than that is taken to be on it.
double without_noise(double magnitude) { return magnitude + std::min(magnitude * 2e-15, 1e-3); }

}  // namespace

double round_to(double amount, double step) {
    if (step <= 0) return amount;

    // A decimal step such as 0.01 is not exact, but the 100 steps of a unit are.
    const double steps_per_unit = std::round(1 / step);
    const bool decimal = step < 1 && std::abs(steps_per_unit * step - 1) < 1e-12;
    const double steps = decimal ? std::abs(amount) * steps_per_unit : std::abs(amount) / step;
    if (!(steps < 1e15)) return amount;

    const double rounded = std::floor(without_noise(steps) + 0.5);
    return rounded == 0 ? 0 : std::copysign(decimal ? rounded / steps_per_unit : rounded * step, amount);
}

double truncated(double amount) {
    const double units = std::floor(without_noise(std::abs(amount)));
    return units == 0 ? 0 : std::copysign(units, amount);
}

int whole(double amount) {
    constexpr double limit = 1e9;
    return std::isnan(amount) ? 0 : static_cast<int>(std::clamp(truncated(amount), -limit, limit));
}

}  // namespace kavro
