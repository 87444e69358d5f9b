// Arithmetic on amounts. They are doubles, but they round as the decimals on a payslip do.
#pragma once

namespace kavro {

// The nearest multiple of the step, halves away from zero: 1.005 to 0.01 is 1.01. A step of 0 or less changes nothing.
double round_to(double amount, double step);

// The whole part of an amount of any size. Binary noise does not cost a unit: 0.29 x 100 is 29.
double truncated(double amount);

// The whole part as a count of days, periods or hours. It stops at a thousand million either way, so that sums of
// counts cannot overflow; money keeps to `truncated`.
int whole(double amount);

// Amounts and hours that went through a division compare as they would on paper: a salary of exactly two minimum wages
// is still that after becoming an hourly one and back.
inline constexpr double binary_noise = 1e-6;
inline double denoised(double amount) { return round_to(amount, binary_noise); }
constexpr bool exceeds(double amount, double limit) { return amount - limit > binary_noise; }
constexpr bool differ(double one, double other) { return exceeds(one, other) || exceeds(other, one); }

// A quotient whose divisor may be 0, which gives 0.
constexpr double divide(double dividend, double divisor) { return divisor == 0 ? 0 : dividend / divisor; }

// A setting, or its default when the setting is 0 or less.
constexpr double positive_or(double setting, double fallback) { return setting > 0 ? setting : fallback; }
constexpr int positive_or(int setting, int fallback) { return setting > 0 ? setting : fallback; }
constexpr double positive_or(double setting, int fallback) { return setting > 0 ? setting : fallback; }
constexpr double positive_or(int setting, double fallback) { return setting > 0 ? setting : fallback; }

}  // namespace kavro
