#include "AirEmc.h"

#include <cmath>
#include <limits>

namespace fmc {

std::optional<std::int32_t> AirPercent::Hundredths() const {
    if (!percent) {
        return std::nullopt;
    }
    const double scaled = *percent * 100.0;
    if (!std::isfinite(scaled)) {
        return std::nullopt;
    }
    // Both bounds are exact doubles; inside them the rounded value fits, outside it saturates.
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    if (scaled >= high) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (scaled <= low) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // The fraction after the point is exact (a double minus its truncation loses nothing). A
    // half goes to the even neighbour: twice the nearest integer to half the value (halving is
    // exact, and n + 0.5 halved is never itself a half).
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) {
        return static_cast<std::int32_t>(2.0 * std::round(scaled / 2.0));
    }
    return static_cast<std::int32_t>(std::round(scaled));
}

std::int64_t AirPercent::Tenths() const {
    return static_cast<std::int64_t>(std::nearbyint(*percent * 10));
}

AirPercent EmcOfAir(double temperature, double humidity) {
    if (!std::isfinite(temperature) || !std::isfinite(humidity)) {
        return {std::nullopt, AirFault::NotFinite};
    }
    if (temperature < AirEmcLowestTemperature || temperature > AirEmcHighestTemperature) {
        return {std::nullopt, AirFault::TemperatureOutOfRange};
    }
    if (humidity < 0.0 || humidity > 100.0) {
        return {std::nullopt, AirFault::HumidityOutOfRange};
    }

    // The handbook's coefficients are for degrees Fahrenheit.
    const double t = temperature * 1.8 + 32.0;
    const double w = 330.0 + 0.452 * t + 0.00415 * t * t;
    const double k = 0.791 + 4.63e-4 * t - 8.44e-7 * t * t;
    const double k1 = 6.34 + 7.75e-4 * t - 9.35e-5 * t * t;
    const double k2 = 1.09 + 2.84e-2 * t - 9.04e-5 * t * t;

    // K h, the humidity as the fit's sorption sites see it; below 1 over the accepted range, so
    // no denominator vanishes.
    const double kh = k * humidity / 100.0;
    const double k1k2kh2 = k1 * k2 * kh * kh;
    const double multilayer = kh / (1.0 - kh);
    const double hydrates = (k1 * kh + 2.0 * k1k2kh2) / (1.0 + k1 * kh + k1k2kh2);
    return {1800.0 / w * (multilayer + hydrates), AirFault::None};
}

} // namespace fmc
