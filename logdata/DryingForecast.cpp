#include "DryingForecast.h"

#include "GrowingCountingCurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace fmc::convert {

namespace {

constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
constexpr double SecondsPerHour = 3600;

// Above fibre saturation free water leaves the wood at a rate the law below it does not describe.
constexpr double FibreSaturation = 30;
// The fit looks at the rows of the last two days before the last row, the newer the more: a
// row's weight falls by e every day of its age.
constexpr double WindowHours = 48;
constexpr double RecencyHours = 24;
// The band also holds the band of the last day's rows fitted alone.
constexpr double RecentHours = 24;
// The EMC the wood dries towards from the last row on: the median of the last few readings of
// the last hours, so that one reading's noise does not decide, and a step of the schedule counts
// once it has lasted three readings.
constexpr double EmcHours = 3;
constexpr std::size_t EmcReadings = 5;
// Fewer rows, or a shorter time, tell too little of the curve. Estimating the EMC too needs the
// curve's bend, which takes longer to show.
constexpr std::size_t LeastRows = 6;
constexpr double LeastHours = 2;
constexpr std::size_t LeastRowsEstimating = 12;
constexpr double LeastHoursEstimating = 6;
// A denser window is thinned to this many rows: the fit's cost stays bounded whatever the log.
constexpr std::size_t MostFitRows = 1000;
// The rates tried, per hour: from a time constant of about a year to one of twelve minutes.
constexpr double LeastRate = 1e-4;
constexpr double MostRate = 5;
// No forecast further ahead: the kiln's present conditions will not last that long, and the
// times stay far from the ends of their integers.
constexpr double HorizonHours = 60 * 24;
// The band: where the fit's curve, plus or minus this many of its standard deviations, meets
// the target. Nominally 95 % for each time; the sandwich's variance runs somewhat low with the
// few rows that recent weights leave, and in made-up runs the band held the true time in nine
// runs of ten. A rate within this many of its deviations of 0 is no sign of drying.
constexpr double BandWidth = 1.96;
// Tukey's biweight: a reading this many robust standard deviations off the curve has no weight.
constexpr double BiweightLimit = 4.685;
constexpr int ReweightingRounds = 5;

// A row of the fit's window.
struct Point {
    double hours = 0;    // since the window's first row
    double moisture = 0; // percent
    double emc = 0;      // the EMC over the interval that begins here (a known EMC)
    double recency = 0;  // the weight of its age
};

// The parameters: the moisture at the window's first row, the rate k, and where the EMC is
// estimated, the EMC.
constexpr std::size_t MaxParameters = 3;
using Vector = std::array<double, MaxParameters>;
using Matrix = std::array<Vector, MaxParameters>;
enum : std::size_t { StartIndex = 0, RateIndex = 1, EmcIndex = 2 };

// The curve of a fit at each point, and its derivatives by the parameters.
struct CurvePoint {
    double value = 0;
    Vector gradient{};
};

struct Fit {
    double start = 0, rate = 0, emc = 0;
    bool estimated = false;
    double objective = std::numeric_limits<double>::infinity();
    std::size_t Parameters() const { return estimated ? 3 : 2; }
};

// The curve for the rate of `fit` at every point: the law interval by interval from the window's
// first row, M(i+1) = E(i) + (M(i) - E(i)) e^(-k dt), written as the start's share that is left
// (decay) plus what the EMC drove (driven); with an estimated EMC, constant: driven is
// E (1 - decay).
void curve(const std::vector<Point>& points, const Fit& fit, std::vector<CurvePoint>& out) {
    out.resize(points.size());
    double decay = 1, decayByRate = 0, driven = 0, drivenByRate = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const double dt = points[i].hours - points[i - 1].hours;
            const double step = std::exp(-fit.rate * dt);
            if (!fit.estimated) {
                const double emc = points[i - 1].emc;
                drivenByRate = step * drivenByRate - dt * step * (driven - emc);
                driven = step * driven + (1 - step) * emc;
            }
            decay *= step; // e^(-k h) from the window's first row
            decayByRate = -points[i].hours * decay;
        }
        CurvePoint& at = out[i];
        at.gradient = {};
        at.gradient[StartIndex] = decay;
        if (fit.estimated) {
            at.value = fit.start * decay + fit.emc * (1 - decay);
            at.gradient[RateIndex] = (fit.start - fit.emc) * decayByRate;
            at.gradient[EmcIndex] = 1 - decay;
        } else {
            at.value = fit.start * decay + driven;
            at.gradient[RateIndex] = fit.start * decayByRate + drivenByRate;
        }
    }
}

// For the rate of `fit`, the start (and the estimated EMC) that fit best by weighted least
// squares; the objective is the weighted sum of squared residuals, infinite where undetermined.
void fitLinear(const std::vector<Point>& points, const std::vector<double>& weights, Fit& fit,
               std::vector<CurvePoint>& shape) {
    const double start = fit.start, emc = fit.emc;
    fit.start = 1;
    fit.emc = 0;
    curve(points, fit, shape); // with start 1 and EMC 0: value is decay (+ driven)
    fit.start = start;
    fit.emc = emc;
    double dd = 0, de = 0, ee = 0, dm = 0, em = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = shape[i].gradient[StartIndex];
        const double target = points[i].moisture - (shape[i].value - d); // less the driven part
        const double e = 1 - d;
        dd += weights[i] * d * d;
        de += weights[i] * d * e;
        ee += weights[i] * e * e;
        dm += weights[i] * d * target;
        em += weights[i] * e * target;
    }
    fit.objective = std::numeric_limits<double>::infinity();
    if (!fit.estimated) {
        if (!(dd > 0)) {
            return;
        }
        fit.start = dm / dd;
    } else {
        const double det = dd * ee - de * de;
        if (!(det > 1e-12 * dd * ee)) {
            return;
        }
        fit.start = (dm * ee - em * de) / det;
        fit.emc = (em * dd - dm * de) / det;
    }
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double d = shape[i].gradient[StartIndex];
        const double driven = shape[i].value - d;
        const double value =
            fit.estimated ? fit.start * d + fit.emc * (1 - d) : fit.start * d + driven;
        const double r = points[i].moisture - value;
        sum += weights[i] * r * r;
    }
    if (std::isfinite(sum)) {
        fit.objective = sum;
    }
}

// The best rate between two, given by their logarithms: a grid of rates evenly spaced in their
// logarithm, then a golden-section search between the best one's neighbours.
Fit fitRate(const std::vector<Point>& points, const std::vector<double>& weights, bool estimated,
            double lowest, double highest, std::vector<CurvePoint>& shape) {
    constexpr int GridSize = 24;
    const auto at = [&](double logRate) {
        Fit fit;
        fit.estimated = estimated;
        fit.rate = std::exp(logRate);
        fitLinear(points, weights, fit, shape);
        return fit;
    };
    Fit best;
    int bestIndex = 0;
    for (int i = 0; i < GridSize; ++i) {
        const double logRate = lowest + (highest - lowest) * i / (GridSize - 1);
        const Fit fit = at(logRate);
        if (fit.objective < best.objective) {
            best = fit;
            bestIndex = i;
        }
    }
    if (!std::isfinite(best.objective)) {
        return best;
    }
    const double spacing = (highest - lowest) / (GridSize - 1);
    double a = lowest + spacing * std::max(bestIndex - 1, 0);
    double b = lowest + spacing * std::min(bestIndex + 1, GridSize - 1);
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    Fit fc = at(c), fd = at(d);
    for (int i = 0; i < 30; ++i) {
        if (fc.objective < fd.objective) {
            b = d;
            d = c;
            fd = fc;
            c = b - ratio * (b - a);
            fc = at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + ratio * (b - a);
            fd = at(d);
        }
    }
    for (const Fit& fit : {fc, fd}) {
        if (fit.objective < best.objective) {
            best = fit;
        }
    }
    return best;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The inverse of the leading n by n block of a symmetric matrix; nothing where it is singular.
std::optional<Matrix> inverse(Matrix m, std::size_t n) {
    Matrix result{};
    for (std::size_t i = 0; i < n; ++i) {
        result[i][i] = 1;
    }
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row) {
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col])) {
                pivot = row;
            }
        }
        if (!(std::fabs(m[pivot][col]) > 0) || !std::isfinite(m[pivot][col])) {
            return std::nullopt;
        }
        std::swap(m[pivot], m[col]);
        std::swap(result[pivot], result[col]);
        const double scale = 1 / m[col][col];
        for (std::size_t k = 0; k < n; ++k) {
            m[col][k] *= scale;
            result[col][k] *= scale;
        }
        for (std::size_t row = 0; row < n; ++row) {
            if (row == col) {
                continue;
            }
            const double factor = m[row][col];
            for (std::size_t k = 0; k < n; ++k) {
                m[row][k] -= factor * m[col][k];
                result[row][k] -= factor * result[col][k];
            }
        }
    }
    return result;
}

// The covariance of the parameters of a weighted least-squares fit whose weights are no inverse
// variances: the sandwich A^-1 B A^-1, with B summing the products of neighbouring rows' scores
// (Newey and West) so that readings that stray together for a while count as one stray.
std::optional<Matrix> covariance(const std::vector<CurvePoint>& shape,
                                 const std::vector<double>& residuals,
                                 const std::vector<double>& weights, std::size_t parameters) {
    const std::size_t n = shape.size();
    Matrix bread{}, meat{};
    std::vector<Vector> scores(n);
    std::size_t used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        used += weights[i] > 0 ? 1 : 0;
        for (std::size_t a = 0; a < parameters; ++a) {
            scores[i][a] = weights[i] * residuals[i] * shape[i].gradient[a];
            for (std::size_t b = 0; b < parameters; ++b) {
                bread[a][b] += weights[i] * shape[i].gradient[a] * shape[i].gradient[b];
            }
        }
    }
    if (used <= parameters) {
        return std::nullopt;
    }
    const auto lags = static_cast<std::size_t>(
        std::floor(4 * std::pow(static_cast<double>(used) / 100, 2.0 / 9)));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i; j < n && j <= i + lags; ++j) {
            const double kernel = 1 - static_cast<double>(j - i) / static_cast<double>(lags + 1);
            for (std::size_t a = 0; a < parameters; ++a) {
                for (std::size_t b = 0; b < parameters; ++b) {
                    const double product = scores[i][a] * scores[j][b];
                    meat[a][b] +=
                        j == i ? product : kernel * (product + scores[j][a] * scores[i][b]);
                }
            }
        }
    }
    const auto inverted = inverse(bread, parameters);
    if (!inverted) {
        return std::nullopt;
    }
    const double smallSample = static_cast<double>(used) / static_cast<double>(used - parameters);
    Matrix result{};
    for (std::size_t a = 0; a < parameters; ++a) {
        for (std::size_t b = 0; b < parameters; ++b) {
            double sum = 0;
            for (std::size_t c = 0; c < parameters; ++c) {
                for (std::size_t d = 0; d < parameters; ++d) {
                    sum += (*inverted)[a][c] * meat[c][d] * (*inverted)[d][b];
                }
            }
            result[a][b] = sum * smallSample;
        }
    }
    return result;
}

double quadratic(const Matrix& m, const Vector& v, std::size_t n) {
    double sum = 0;
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b) {
            sum += v[a] * m[a][b] * v[b];
        }
    }
    return sum;
}

DryingForecast none(DryingForecast forecast, std::string reason) {
    forecast.outcome = DryingForecast::Outcome::None;
    forecast.reason = std::move(reason);
    return forecast;
}

// The first row at or below the target that has a time. A plain scan of all rows: a log of a
// million rows is looked at in blocks whose comparisons need no branch, the rows of a block one
// by one only where one of them is low enough.
std::optional<std::size_t> firstReached(std::span<const double> times,
                                        std::span<const float> moisture, double target,
                                        std::size_t start) {
    constexpr std::size_t Block = 512;
    const std::size_t n = std::min(times.size(), moisture.size());
    for (std::size_t from = start; from < n; from += Block) {
        const std::size_t to = std::min(n, from + Block);
        int low = 0;
        for (std::size_t i = from; i < to; ++i) {
            low |= static_cast<int>(static_cast<double>(moisture[i]) <= target);
        }
        if (low == 0) {
            continue;
        }
        for (std::size_t i = from; i < to; ++i) {
            if (static_cast<double>(moisture[i]) <= target && std::isfinite(times[i])) {
                return i;
            }
        }
    }
    return std::nullopt;
}

// A time in whole seconds, rounded to whole minutes as given (the forecast is no finer); the
// value is within the horizon of a time well inside the integers' range.
std::int64_t toSeconds(double seconds, double (*round)(double)) {
    return static_cast<std::int64_t>(round(seconds / 60)) * 60;
}

// The EMC the wood dries towards from the last row on, where the log has one, and the variance
// of that value.
struct KnownEmc {
    double value = 0;
    double variance = 0;
};

// What the fit of a window's points gives: when its curve meets the target and the band around
// that, in hours after the last point; or why it does not.
struct Projection {
    std::string refusal;      // empty when there is a projection
    bool unreachable = false; // the estimated EMC is not below the target
    double remaining = 0, earliest = 0, latest = 0;
    double rate = 0, endMoisture = 0, emc = 0;
};

Projection project(const std::vector<Point>& points, std::optional<KnownEmc> known, double target) {
    Projection projection;
    const bool estimated = !known;
    const auto refuse = [&projection](std::string reason) {
        projection.refusal = std::move(reason);
        return projection;
    };
    // Weighted least squares, reweighted by Tukey's biweight: a reading far off the curve (a
    // probe's wild value) loses its weight.
    std::vector<double> weights(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        weights[i] = points[i].recency;
    }
    std::vector<CurvePoint> shape;
    std::vector<double> residuals(points.size());
    Fit fit;
    for (int round = 0; round < ReweightingRounds; ++round) {
        // The whole range at first; then around the rate found, as reweighting moves it little.
        const double lowest = round == 0 ? std::log(LeastRate)
                                         : std::max(std::log(fit.rate) - 1, std::log(LeastRate));
        const double highest =
            round == 0 ? std::log(MostRate) : std::min(std::log(fit.rate) + 1, std::log(MostRate));
        fit = fitRate(points, weights, estimated, lowest, highest, shape);
        if (!std::isfinite(fit.objective)) {
            return refuse("premalo redova");
        }
        curve(points, fit, shape);
        std::vector<double> spread(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            residuals[i] = points[i].moisture - shape[i].value;
            spread[i] = std::fabs(residuals[i]);
        }
        // The robust standard deviation, at least a hundredth of a percent (readings have one
        // decimal).
        const double scale = std::max(1.4826 * median(spread), 0.01);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double u = residuals[i] / (BiweightLimit * scale);
            weights[i] = std::fabs(u) < 1 ? points[i].recency * (1 - u * u) * (1 - u * u) : 0;
        }
    }
    const std::size_t parameters = fit.Parameters();
    const auto spread = covariance(shape, residuals, weights, parameters);
    if (!spread) {
        return refuse("premalo redova");
    }
    const double rateDeviation = std::sqrt(std::max((*spread)[RateIndex][RateIndex], 0.0));
    const bool rateAtEdge = fit.rate <= LeastRate * 1.01 || fit.rate >= MostRate * 0.99;
    const CurvePoint& end = shape.back();
    const double endEmc = estimated ? fit.emc : known->value;
    const double emcVariance = estimated ? 0 : known->variance;
    Vector endEmcGradient{};
    if (estimated) {
        endEmcGradient[EmcIndex] = 1;
        const double emcDeviation = std::sqrt(std::max((*spread)[EmcIndex][EmcIndex], 0.0));
        // A curve that falls in a straight line tells nothing of where it levels off.
        const bool falling = end.value < shape.front().value;
        const bool bent = !rateAtEdge && fit.rate > BandWidth * rateDeviation && fit.emc >= 0 &&
                          fit.emc < end.value && emcDeviation < 5;
        if (!falling) {
            return refuse("vlaga ne opada");
        }
        if (!bent) {
            return refuse("nema ravnotežne vlage, a kriva je premalo zakrivljena da bi "
                          "se procenila");
        }
        if (fit.emc >= target) {
            projection.unreachable = true;
            projection.emc = fit.emc;
            return projection;
        }
    } else if (rateAtEdge || !(fit.rate > BandWidth * rateDeviation) || end.value <= endEmc) {
        return refuse("vlaga ne opada");
    }

    // The curve ahead, from the fitted moisture at the last row, towards the last EMC:
    // M(h) = E + (M - E) e^(-k h), h hours after the last row; its standard deviation from the
    // parameters' covariance.
    const double above = end.value - endEmc;
    const auto ahead = [&](double hours, double deviations) {
        const double decay = std::exp(-fit.rate * hours);
        Vector gradient{};
        for (std::size_t a = 0; a < parameters; ++a) {
            gradient[a] = (1 - decay) * endEmcGradient[a] + decay * end.gradient[a];
        }
        gradient[RateIndex] -= hours * above * decay;
        const double variance = std::max(quadratic(*spread, gradient, parameters), 0.0) +
                                (1 - decay) * (1 - decay) * emcVariance;
        return endEmc + above * decay + deviations * std::sqrt(variance);
    };
    // The first time the curve (or an edge of its band) is at or below the target: stepped
    // through the horizon, then bisected to a second.
    const auto crossing = [&](double deviations) -> std::optional<double> {
        constexpr int Steps = 4096;
        double before = 0;
        if (ahead(0, deviations) <= target) {
            return 0.0;
        }
        for (int step = 1; step <= Steps; ++step) {
            const double hours = HorizonHours * step / Steps;
            if (ahead(hours, deviations) <= target) {
                double low = before, high = hours;
                while (high - low > 1 / SecondsPerHour) {
                    const double middle = (low + high) / 2;
                    (ahead(middle, deviations) <= target ? high : low) = middle;
                }
                return high;
            }
            before = hours;
        }
        return std::nullopt;
    };
    const double remaining =
        end.value <= target ? 0 : std::log(above / (target - endEmc)) / fit.rate;
    if (!(remaining <= HorizonHours)) {
        return refuse("predviđanje je dalje od 60 dana");
    }
    const double earliest = crossing(-BandWidth).value_or(remaining);
    // An upper edge that never reaches the target within the horizon ends the band there.
    const double latest = crossing(BandWidth).value_or(HorizonHours);

    projection.remaining = remaining;
    projection.earliest = std::min(earliest, remaining);
    projection.latest = std::max(latest, remaining);
    projection.rate = fit.rate;
    projection.endMoisture = end.value;
    projection.emc = endEmc;
    return projection;
}

} // namespace

std::vector<float> CountingCurve(const std::vector<LogSeries>& series, CountingMoisture which) {
    GrowingCountingCurve curve(which);
    curve.Update(series);
    const std::span<const float> values = curve.Values(series);
    return {values.begin(), values.end()};
}

const LogSeries* EmcCurve(const std::vector<LogSeries>& series) {
    const LogSeries* wafer = nullptr;
    for (const auto& curve : series) {
        if (curve.kind == SeriesKind::Emc) {
            return &curve;
        }
        if (curve.kind == SeriesKind::Wafer && wafer == nullptr) {
            wafer = &curve;
        }
    }
    return wafer;
}

DryingForecast ForecastDrying(std::span<const double> times, std::span<const float> moisture,
                              std::span<const float> emc, TimeKind kind, double target,
                              std::size_t notReachedBefore) {
    DryingForecast forecast;
    forecast.target = target;
    if (kind == TimeKind::None) {
        return none(forecast, "zapis nema vremena");
    }
    if (!(target > 0) || !std::isfinite(target)) {
        return none(forecast, "cilj nije ispravan");
    }
    if (moisture.empty()) {
        return none(forecast, "zapis nema vlage drveta");
    }
    // Reached at the first row at or below the target, even where later rows read above it again
    // (a probe's noise, or wetter wood found): the run has got there once.
    if (const auto reached = firstReached(times, moisture, target, notReachedBefore)) {
        // A time of any size is kept off the integers' ends (no log has such times).
        const double at = std::clamp(times[*reached], -1e15, 1e15);
        forecast.outcome = DryingForecast::Outcome::Reached;
        forecast.reachedAt = static_cast<std::int64_t>(at);
        return forecast;
    }

    // The last row with a time and a moisture: where the forecast starts.
    const std::size_t rows = std::min(times.size(), moisture.size());
    std::optional<std::size_t> last;
    for (std::size_t i = rows; i-- > 0;) {
        if (std::isfinite(times[i]) && std::isfinite(moisture[i])) {
            last = i;
            break;
        }
    }
    if (!last) {
        return none(forecast, "premalo redova");
    }
    const double lastTime = times[*last];
    if (!(std::fabs(lastTime) < 1e15)) {
        return none(forecast, "vreme je van opsega");
    }
    const auto emcAt = [&emc](std::size_t i) {
        return i < emc.size() && std::isfinite(emc[i]) ? static_cast<double>(emc[i]) : NoValue;
    };

    // The window: the rows of the last WindowHours, newest first; rows whose time lies after the
    // last row's (a clock set back) are left out.
    std::vector<std::size_t> window;
    double lastEmc = NoValue; // the newest EMC read
    std::vector<double> recentEmc;
    for (std::size_t i = *last + 1; i-- > 0;) {
        if (!std::isfinite(times[i])) {
            continue;
        }
        const double age = (lastTime - times[i]) / SecondsPerHour;
        if (age > WindowHours) {
            break;
        }
        if (std::isnan(lastEmc)) {
            lastEmc = emcAt(i);
        }
        if (age >= 0 && age <= EmcHours && recentEmc.size() < EmcReadings &&
            !std::isnan(emcAt(i))) {
            recentEmc.push_back(emcAt(i));
        }
        if (age >= 0 && std::isfinite(moisture[i])) {
            window.push_back(i);
        }
    }
    const bool estimated = std::isnan(lastEmc);
    // The EMC ahead: the median of the last readings (or the newest one read); its
    // variance that of such a median, and at least that of a reading's last decimal.
    double lastEmcVariance = 0.1 * 0.1 / 12;
    if (!recentEmc.empty()) {
        lastEmc = median(recentEmc);
        std::vector<double> deviations;
        for (const double value : recentEmc) {
            deviations.push_back(std::fabs(value - lastEmc));
        }
        const double deviation = 1.4826 * median(deviations);
        lastEmcVariance += 1.57 * deviation * deviation / static_cast<double>(recentEmc.size());
    }
    if (!estimated && lastEmc >= target) {
        forecast.outcome = DryingForecast::Outcome::Unreachable;
        forecast.emc = lastEmc;
        return forecast;
    }
    if (moisture[*last] > FibreSaturation) {
        return none(forecast, "vlaga je iznad tačke zasićenja vlakana (30 %)");
    }
    const std::size_t leastRows = estimated ? LeastRowsEstimating : LeastRows;
    const double leastHours = estimated ? LeastHoursEstimating : LeastHours;
    if (window.size() < leastRows) {
        return none(forecast, "premalo redova");
    }
    std::reverse(window.begin(), window.end());
    std::stable_sort(window.begin(), window.end(),
                     [&times](std::size_t a, std::size_t b) { return times[a] < times[b]; });
    const double firstTime = times[window.front()];
    if ((lastTime - firstTime) / SecondsPerHour < leastHours) {
        return none(forecast, "prekratko vreme");
    }

    // The points of the fit, thinned to MostFitRows by keeping every so many rows back from the
    // last; a point's EMC is the mean over its interval's rows, each carrying on the last EMC
    // read where it has none.
    const std::size_t stride = (window.size() + MostFitRows - 1) / MostFitRows;
    std::vector<Point> points;
    points.reserve(window.size() / stride + 1);
    double carried = NoValue, emcSum = 0;
    std::size_t emcCount = 0;
    for (std::size_t w = 0; w < window.size(); ++w) {
        const std::size_t row = window[w];
        const bool kept = (window.size() - 1 - w) % stride == 0;
        if (kept) {
            if (!points.empty()) {
                points.back().emc = emcCount > 0 ? emcSum / static_cast<double>(emcCount) : NoValue;
            }
            emcSum = 0;
            emcCount = 0;
            Point point;
            point.hours = (times[row] - firstTime) / SecondsPerHour;
            point.moisture = moisture[row];
            point.recency = std::exp(-(lastTime - times[row]) / SecondsPerHour / RecencyHours);
            points.push_back(point);
        }
        if (!std::isnan(emcAt(row))) {
            carried = emcAt(row);
        }
        if (!std::isnan(carried)) {
            emcSum += carried;
            ++emcCount;
        }
    }
    points.back().emc = emcCount > 0 ? emcSum / static_cast<double>(emcCount) : NoValue;
    const double firstHours = points.front().hours; // the first row kept starts the curve
    for (auto& point : points) {
        point.hours -= firstHours;
    }
    if (!estimated) {
        // Rows before the window's first EMC take that one.
        double next = lastEmc;
        for (std::size_t i = points.size(); i-- > 0;) {
            if (std::isnan(points[i].emc)) {
                points[i].emc = next;
            }
            next = points[i].emc;
        }
    }

    std::optional<KnownEmc> known;
    if (!estimated) {
        known = KnownEmc{lastEmc, lastEmcVariance};
    }
    Projection whole = project(points, known, target);
    if (!whole.refusal.empty()) {
        return none(forecast, whole.refusal);
    }
    forecast.emcEstimated = estimated;
    forecast.emc = whole.emc;
    if (whole.unreachable) {
        forecast.outcome = DryingForecast::Outcome::Unreachable;
        return forecast;
    }
    // The last day alone: where the curve is no single exponential (several probes, each drying
    // at its own rate, or a probe that left the mean) its forecast differs from the whole
    // window's, and the band holds it too.
    std::vector<Point> recent;
    const double lastHours = points.back().hours;
    for (const auto& point : points) {
        if (lastHours - point.hours <= RecentHours) {
            recent.push_back(point);
        }
    }
    if (recent.size() >= leastRows && lastHours - recent.front().hours >= leastHours &&
        recent.size() < points.size()) {
        const double firstHours = recent.front().hours;
        for (auto& point : recent) {
            point.hours -= firstHours;
        }
        const Projection day = project(recent, known, target);
        if (day.refusal.empty() && !day.unreachable) {
            whole.earliest = std::min(whole.earliest, day.earliest);
            whole.latest = std::max(whole.latest, day.latest);
        }
    }
    const double remaining = whole.remaining, earliest = whole.earliest, latest = whole.latest;

    forecast.outcome = DryingForecast::Outcome::Predicted;
    forecast.ratePerHour = whole.rate;
    forecast.lastTime = static_cast<std::int64_t>(std::round(lastTime));
    forecast.lastMoisture = whole.endMoisture;
    const double at = lastTime + remaining * SecondsPerHour;
    forecast.at = std::max(toSeconds(at, std::round), forecast.lastTime);
    forecast.earliest =
        std::max(toSeconds(lastTime + std::min(earliest, remaining) * SecondsPerHour, std::floor),
                 forecast.lastTime);
    forecast.latest = std::max(
        toSeconds(lastTime + std::max(latest, remaining) * SecondsPerHour, std::ceil), forecast.at);
    return forecast;
}

std::string DescribeForecast(const DryingForecast& forecast,
                             const std::function<std::string(double)>& number,
                             const std::function<std::string(std::int64_t)>& time) {
    std::string text = "cilj " + number(forecast.target) + " %: ";
    switch (forecast.outcome) {
    case DryingForecast::Outcome::Predicted:
        text += "predviđeno " + time(forecast.at) + " (od " + time(forecast.earliest) + " do " +
                time(forecast.latest) + ")";
        if (forecast.emcEstimated) {
            text += ", uz procenjenu ravnotežnu vlagu " + number(forecast.emc) + " %";
        }
        break;
    case DryingForecast::Outcome::Reached:
        text += "dostignut " + time(forecast.reachedAt);
        break;
    case DryingForecast::Outcome::Unreachable:
        text += forecast.emcEstimated ? "nije dostižan: procenjena ravnotežna vlaga "
                                      : "nije dostižan: ravnotežna vlaga vazduha ";
        text += number(forecast.emc) + " % nije ispod cilja";
        break;
    case DryingForecast::Outcome::None:
        text += "nema predviđanja: " + forecast.reason;
        break;
    }
    return text;
}

} // namespace fmc::convert
