// The drying forecast: made-up runs that follow the law of drying below fibre saturation, with a
// kiln's noise, gaps, rows without values, schedules and broken probes; the forecast's refusals;
// the curve that counts; the forecast in one line.
#include "DryingForecast.h"
#include "GrowingCountingCurve.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

using fmc::convert::CountingCurve;
using fmc::convert::CountingMoisture;
using fmc::convert::DescribeForecast;
using fmc::convert::DryingForecast;
using fmc::convert::EmcCurve;
using fmc::convert::ForecastDrying;
using fmc::convert::LogSeries;
using fmc::convert::SeriesKind;
using fmc::convert::TimeKind;
using Outcome = DryingForecast::Outcome;

namespace {

constexpr double Hour = 3600;
constexpr double March1 = 1709251200; // 2024-03-01 00:00
constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

// A probe in the wood: its moisture at the run's start and its rate of drying (per hour).
struct Probe {
    double start = 28;
    double rate = 0.03;
};

// A made-up kiln run: the wood's moisture follows dM/dt = -k (M - EMC) exactly, each probe with
// its own k, under a schedule of EMC steps; its rows are read with noise and written with one
// decimal, as the converter writes them.
struct KilnRun {
    std::vector<Probe> probes = {Probe{}};
    // The schedule: from which hour on the kiln holds which EMC; the last one goes on.
    std::vector<std::pair<double, double>> schedule = {{0, 6}};
    double hours = 60;           // logged
    double every = 0.25;         // hours between rows
    double noise = 0.3;          // the readings' standard deviation, percent
    bool multiplicative = false; // noise as a share of the reading (noise percent of 10 %)
    std::vector<std::pair<double, double>> gaps; // hours without rows: [from, to)
    double emptyShare = 0;                       // rows whose moisture is missing
    // A probe that breaks: from this hour on it reads nothing (NaN) or, now and then, wild values
    // that still convert; the converter's mean is that of the probes that gave a value.
    std::optional<std::size_t> brokenProbe;
    double breaksAt = 0;
    bool wild = false;
    bool logsEmc = true;
    double target = 8;
};

struct Log {
    std::vector<double> times;
    std::vector<float> moisture; // the mean of the probes that gave a value
    std::vector<float> emc;
};

double emcAt(const KilnRun& run, double hour) {
    double emc = run.schedule.front().second;
    for (const auto& [from, value] : run.schedule) {
        if (hour >= from) {
            emc = value;
        }
    }
    return emc;
}

// A probe's true moisture after `hour` hours: the law solved over each step of the schedule.
double trueMoisture(const KilnRun& run, const Probe& probe, double hour) {
    double moisture = probe.start, at = 0;
    for (std::size_t s = 0; s < run.schedule.size() && at < hour; ++s) {
        const double until =
            s + 1 < run.schedule.size() ? std::min(run.schedule[s + 1].first, hour) : hour;
        const double emc = run.schedule[s].second;
        moisture = emc + (moisture - emc) * std::exp(-probe.rate * (until - at));
        at = until;
    }
    return moisture;
}

bool working(const KilnRun& run, std::size_t probe, double hour) {
    return !(run.brokenProbe == probe && !run.wild && hour >= run.breaksAt);
}

// The mean of the working probes at `hour`, without noise.
double trueMean(const KilnRun& run, double hour) {
    double sum = 0;
    int count = 0;
    for (std::size_t p = 0; p < run.probes.size(); ++p) {
        if (working(run, p, run.hours)) {
            sum += trueMoisture(run, run.probes[p], hour);
            ++count;
        }
    }
    return sum / count;
}

// When the mean of the probes still working at the end truly reaches the target, in hours from
// the start (bisected; the conditions at the end go on).
double trueHour(const KilnRun& run) {
    double low = run.hours, high = run.hours + 24 * 365;
    while (high - low > 1e-4) {
        const double middle = (low + high) / 2;
        (trueMean(run, middle) <= run.target ? high : low) = middle;
    }
    return high;
}

float written(double value) {
    return static_cast<float>(std::round(value * 10) / 10);
}

Log makeLog(const KilnRun& run, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 1);
    std::uniform_real_distribution<double> share(0, 1);
    Log log;
    for (double hour = 0; hour <= run.hours + 1e-9; hour += run.every) {
        bool inGap = false;
        for (const auto& [from, to] : run.gaps) {
            inGap = inGap || (hour >= from && hour < to);
        }
        if (inGap) {
            continue;
        }
        double sum = 0;
        int count = 0;
        for (std::size_t p = 0; p < run.probes.size(); ++p) {
            double value = trueMoisture(run, run.probes[p], hour);
            value += run.multiplicative ? value * run.noise / 10 * noise(random)
                                        : run.noise * noise(random);
            if (run.brokenProbe == p && hour >= run.breaksAt) {
                if (!run.wild) {
                    continue;
                }
                if (share(random) < 0.1) {
                    value = 20 + 60 * share(random); // a loose contact: far too wet
                }
            }
            sum += written(value);
            ++count;
        }
        log.times.push_back(March1 + hour * Hour);
        const bool empty = count == 0 || share(random) < run.emptyShare;
        log.moisture.push_back(empty ? NoValue : written(sum / count));
        if (run.logsEmc) {
            log.emc.push_back(written(emcAt(run, hour) + 0.1 * noise(random)));
        }
    }
    return log;
}

DryingForecast forecast(const KilnRun& run, const Log& log) {
    return ForecastDrying(log.times, log.moisture, log.emc, TimeKind::Absolute, run.target);
}

std::string hours(std::int64_t seconds, const KilnRun& run) {
    return std::to_string((static_cast<double>(seconds) - March1) / Hour - run.hours) + " h";
}

} // namespace

TEST(DryingForecast, MadeUpRunsPredictedWithinTheirBand) {
    struct Case {
        const char* name;
        KilnRun run;
    };
    const auto run = [](auto change) {
        KilnRun r;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"steady EMC", KilnRun{}},
        {"slow hardwood", run([](KilnRun& r) {
             r.probes = {{28, 0.015}};
             r.schedule = {{0, 7}};
             r.hours = 72;
             r.target = 10;
         })},
        {"fast, little left", run([](KilnRun& r) {
             r.probes = {{25, 0.08}};
             r.schedule = {{0, 5}};
             r.hours = 20;
             r.every = 1.0 / 6;
         })},
        {"schedule of EMC steps", run([](KilnRun& r) {
             r.schedule = {{0, 12}, {24, 9}, {48, 6}};
             r.hours = 72;
             r.every = 1.0 / 3;
         })},
        {"a step of the schedule an hour before the last row", run([](KilnRun& r) {
             r.schedule = {{0, 9}, {59, 6}};
         })},
        {"a row every 42 seconds, thinned for the fit",
         run([](KilnRun& r) { r.every = 0.7 / 60; })},
        {"gaps and empty rows", run([](KilnRun& r) {
             r.gaps = {{20, 30}, {45, 50}};
             r.emptyShare = 0.05;
         })},
        {"hourly rows, more noise", run([](KilnRun& r) {
             r.every = 1;
             r.noise = 0.5;
             r.probes = {{28, 0.025}};
         })},
        {"noise as a share of the reading", run([](KilnRun& r) {
             r.multiplicative = true;
             r.noise = 0.4;
         })},
        {"three probes, one goes quiet", run([](KilnRun& r) {
             r.probes = {{26, 0.025}, {28, 0.03}, {30, 0.035}};
             r.brokenProbe = 2;
             r.breaksAt = 30;
         })},
        {"three probes, one goes wild", run([](KilnRun& r) {
             r.probes = {{26, 0.025}, {28, 0.03}, {30, 0.035}};
             r.brokenProbe = 1;
             r.breaksAt = 35;
             r.wild = true;
         })},
    };
    for (const auto& [name, made] : cases) {
        SCOPED_TRACE(name);
        const Log log = makeLog(made, 7);
        const double truth = trueHour(made);
        const double remaining = truth - made.hours;
        ASSERT_GT(remaining, 2) << "the run must end before its target";
        const auto result = forecast(made, log);
        ASSERT_EQ(result.outcome, Outcome::Predicted) << result.reason;
        const double at = (static_cast<double>(result.at) - March1) / Hour;
        EXPECT_NEAR(at, truth, 0.15 * remaining)
            << "band " << hours(result.earliest, made) << " to " << hours(result.latest, made);
        EXPECT_LE(static_cast<double>(result.earliest), March1 + truth * Hour);
        EXPECT_GE(static_cast<double>(result.latest), March1 + truth * Hour);
        EXPECT_FALSE(result.emcEstimated);
        EXPECT_NEAR(result.emc, emcAt(made, made.hours), 0.3);
    }
}

TEST(DryingForecast, CurveThatCounts) {
    // Three rows: a wood probe with a row it failed, the kiln's EMC wafer (the wettest of all,
    // yet no wood), a second wood probe, the converter's mean and the air's EMC.
    const std::vector<LogSeries> series = {
        {"vlaga 1", SeriesKind::Probe, {12.0f, NoValue, 9.5f}},
        {"vlaga EMC", SeriesKind::Wafer, {20.0f, 20.0f, 20.0f}},
        {"vlaga 2", SeriesKind::Probe, {14.0f, 11.0f, NoValue}},
        {"prosek", SeriesKind::Mean, {13.0f, 11.0f, 9.5f}},
        {"ravnotežna vlaga", SeriesKind::Emc, {7.0f, 7.5f, NoValue}},
    };
    const auto equal = [](const std::vector<float>& got, const std::vector<float>& expected) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i] == expected[i] || (std::isnan(got[i]) && std::isnan(expected[i])))
                << "row " << i << ": " << got[i] << " instead of " << expected[i];
        }
    };
    equal(CountingCurve(series, CountingMoisture::Mean), {13.0f, 11.0f, 9.5f});
    equal(CountingCurve(series, CountingMoisture::Wettest), {14.0f, 11.0f, 9.5f});
    // One wood probe: it is the mean and the wettest; the wafer is still no wood.
    const std::vector<LogSeries> one = {series[1], series[0]};
    equal(CountingCurve(one, CountingMoisture::Mean), {12.0f, NoValue, 9.5f});
    equal(CountingCurve(one, CountingMoisture::Wettest), {12.0f, NoValue, 9.5f});
    // A wafer alone: no wood probe, no curve.
    EXPECT_TRUE(CountingCurve({series[1]}, CountingMoisture::Mean).empty());
    EXPECT_TRUE(CountingCurve({series[1]}, CountingMoisture::Wettest).empty());

    // The air's EMC before the wafer's, the wafer's without it, none with neither.
    EXPECT_EQ(EmcCurve(series), &series[4]);
    const std::vector<LogSeries> wafer = {series[0], series[1]};
    EXPECT_EQ(EmcCurve(wafer), &wafer[1]);
    EXPECT_EQ(EmcCurve({series[0], series[3]}), nullptr);
}

// A log that grows: its curve that counts taken on piece by piece, and the reach looked for only
// in the rows added, give what the whole log gives at every length, whichever moisture counts,
// with the log's own mean or without one.
TEST(DryingForecast, GrowingLogGivesWhatTheWholeLogGives) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share(0, 1);
    constexpr std::size_t Rows = 3000;
    std::vector<double> times;
    std::vector<LogSeries> series = {{"vlaga 1", SeriesKind::Probe, {}},
                                     {"vlaga 2", SeriesKind::Probe, {}},
                                     {"vlaga 3", SeriesKind::Probe, {}},
                                     {"prosek", SeriesKind::Mean, {}},
                                     {"ravnotežna vlaga", SeriesKind::Emc, {}}};
    for (std::size_t row = 0; row < Rows; ++row) {
        const double hour = static_cast<double>(row) / 20;
        times.push_back(share(random) < 0.01 ? std::nan("") : March1 + hour * Hour);
        double sum = 0;
        int count = 0;
        for (std::size_t p = 0; p < 3; ++p) {
            const double value = 6 + (24 - 4.0 * static_cast<double>(p)) * std::exp(-0.02 * hour) +
                                 0.3 * (share(random) - 0.5);
            const bool missing = share(random) < 0.05;
            series[p].values.push_back(missing ? NoValue : written(value));
            if (!missing) {
                sum += written(value);
                ++count;
            }
        }
        series[3].values.push_back(count > 0 ? written(sum / count) : NoValue);
        series[4].values.push_back(written(5.5));
    }
    const std::vector<LogSeries> withoutMean = {series[0], series[1], series[2], series[4]};

    for (const std::vector<LogSeries>* whole :
         std::array<const std::vector<LogSeries>*, 2>{&series, &withoutMean}) {
        for (const CountingMoisture which : {CountingMoisture::Mean, CountingMoisture::Wettest}) {
            fmc::convert::GrowingCountingCurve growing(which);
            std::size_t notReachedBefore = 0;
            std::vector<LogSeries> grown = *whole;
            for (auto& curve : grown) {
                curve.values.clear();
            }
            std::size_t rows = 0;
            while (rows < Rows) {
                rows = std::min(Rows, rows + 1 + static_cast<std::size_t>(share(random) * 40));
                for (std::size_t c = 0; c < grown.size(); ++c) {
                    const auto& all = (*whole)[c].values;
                    grown[c].values.assign(all.begin(), all.begin() + static_cast<long>(rows));
                }
                growing.Update(grown);
                const auto values = growing.Values(grown);
                const std::vector<float> expected = CountingCurve(grown, which);
                ASSERT_EQ(values.size(), expected.size()) << rows << " rows";
                for (std::size_t i = 0; i < values.size(); ++i) {
                    ASSERT_TRUE(values[i] == expected[i] ||
                                (std::isnan(values[i]) && std::isnan(expected[i])))
                        << "row " << i << " of " << rows;
                }
                const std::span<const double> shown(times.data(), rows);
                const std::span<const float> emc(grown.back().values);
                const DryingForecast fresh =
                    ForecastDrying(shown, expected, emc, TimeKind::Absolute, 9.0);
                const DryingForecast followed =
                    ForecastDrying(shown, values, emc, TimeKind::Absolute, 9.0, notReachedBefore);
                ASSERT_EQ(followed.outcome, fresh.outcome) << rows << " rows";
                EXPECT_EQ(followed.reachedAt, fresh.reachedAt);
                EXPECT_EQ(followed.at, fresh.at);
                EXPECT_EQ(followed.earliest, fresh.earliest);
                EXPECT_EQ(followed.latest, fresh.latest);
                EXPECT_EQ(followed.reason, fresh.reason);
                if (followed.outcome != Outcome::Reached) {
                    notReachedBefore = std::min(shown.size(), values.size());
                }
            }
            // The run got there: the reach was found in the rows added.
            EXPECT_EQ(ForecastDrying(times, growing.Values(grown), grown.back().values,
                                     TimeKind::Absolute, 9.0, notReachedBefore)
                          .outcome,
                      Outcome::Reached);
        }
    }
}

TEST(DryingForecast, DescribedInOneLine) {
    const auto number = [](double value) {
        std::string text = std::to_string(std::round(value * 10) / 10);
        text = text.substr(0, text.find('.') + 2);
        if (text.ends_with(".0")) {
            text.resize(text.size() - 2);
        }
        for (char& c : text) {
            c = c == '.' ? ',' : c;
        }
        return text;
    };
    const auto time = [](std::int64_t seconds) { return "t" + std::to_string(seconds); };
    DryingForecast forecast;
    forecast.target = 8;
    forecast.outcome = Outcome::Predicted;
    forecast.at = 200;
    forecast.earliest = 100;
    forecast.latest = 300;
    forecast.emc = 6.04;
    EXPECT_EQ(DescribeForecast(forecast, number, time),
              "cilj 8 %: predviđeno t200 (od t100 do t300)");
    forecast.emcEstimated = true;
    EXPECT_EQ(DescribeForecast(forecast, number, time),
              "cilj 8 %: predviđeno t200 (od t100 do t300), uz procenjenu ravnotežnu vlagu 6 %");
    forecast.target = 8.5;
    forecast.outcome = Outcome::Reached;
    forecast.reachedAt = 50;
    EXPECT_EQ(DescribeForecast(forecast, number, time), "cilj 8,5 %: dostignut t50");
    forecast.outcome = Outcome::Unreachable;
    forecast.emc = 9.1f;
    forecast.emcEstimated = false;
    EXPECT_EQ(DescribeForecast(forecast, number, time),
              "cilj 8,5 %: nije dostižan: ravnotežna vlaga vazduha 9,1 % nije ispod cilja");
    forecast.emcEstimated = true;
    EXPECT_EQ(DescribeForecast(forecast, number, time),
              "cilj 8,5 %: nije dostižan: procenjena ravnotežna vlaga 9,1 % nije ispod cilja");
    forecast.outcome = Outcome::None;
    forecast.reason = "premalo redova";
    EXPECT_EQ(DescribeForecast(forecast, number, time),
              "cilj 8,5 %: nema predviđanja: premalo redova");
}

TEST(DryingForecast, BandHoldsTheTrueTimeInMostRuns) {
    // 200 runs of one wood probe, each with its own rate, start, EMC, noise and spacing of rows.
    // The band held the true time in 179 of these runs (90 %) with a median width of 12 % of the
    // time left; fewer than 80 % would be a band too narrow for its noise. It must not be a
    // decoration either: its median width stays below half the time left.
    constexpr int Runs = 200;
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> uniform(0, 1);
    int held = 0, close = 0;
    std::vector<double> widths;
    for (int seed = 0; seed < Runs; ++seed) {
        KilnRun run;
        const double rate = 0.015 + 0.05 * uniform(random);
        const double emc = 4 + 3 * uniform(random);
        run.probes = {{24 + 6 * uniform(random), rate}};
        run.schedule = {{0, emc}};
        run.target = emc + 2 + 2 * uniform(random);
        run.noise = 0.2 + 0.3 * uniform(random);
        run.every = uniform(random) < 0.5 ? 0.25 : 1;
        // Logged until between a quarter and three quarters of the way (in time) to the target.
        const double total = std::log((run.probes[0].start - emc) / (run.target - emc)) / rate;
        run.hours = std::max(12.0, total * (0.25 + 0.5 * uniform(random)));
        const Log log = makeLog(run, static_cast<unsigned>(seed));
        const double truth = March1 + trueHour(run) * Hour;
        const auto result = forecast(run, log);
        if (result.outcome != Outcome::Predicted) {
            ADD_FAILURE() << "run " << seed << ": " << result.reason;
            continue;
        }
        held += result.earliest <= truth && truth <= result.latest ? 1 : 0;
        const double left = truth - (March1 + run.hours * Hour);
        close += std::fabs(static_cast<double>(result.at) - truth) <= 0.15 * left ? 1 : 0;
        widths.push_back(static_cast<double>(result.latest - result.earliest) / left);
    }
    std::nth_element(widths.begin(), widths.begin() + Runs / 2, widths.end());
    EXPECT_GE(held, Runs * 80 / 100);
    EXPECT_GE(close, Runs * 80 / 100);
    EXPECT_LT(widths[Runs / 2], 0.5);
}

TEST(DryingForecast, OutcomesAndRefusals) {
    const auto made = [](auto change) {
        KilnRun run;
        change(run);
        return run;
    };
    const KilnRun steady;
    const Log log = makeLog(steady, 1);
    const auto withoutEmc = [](Log log) {
        log.emc.clear();
        return log;
    };
    const auto elapsed = [](Log log) {
        for (double& time : log.times) {
            time -= March1;
        }
        return log;
    };
    // Reached at the first row at or below the target, though a later one reads above it; a row
    // without a time does not count.
    const Log reached = {{0, NoValue, 3600, 7200, 10800}, {12, 7, 8, 8.3f, 7.9f}, {6, 6, 6, 6, 6}};
    const Log fewRows = {{0, 3600, 7200, 10800, 14400}, {20, 19, 18, 17, 16}, {6, 6, 6, 6, 6}};
    Log short20;
    for (int i = 0; i < 20; ++i) {
        short20.times.push_back(i * 180);
        short20.moisture.push_back(static_cast<float>(20 - 0.1 * i));
        short20.emc.push_back(6);
    }
    struct Case {
        const char* name;
        Log log;
        TimeKind kind;
        double target;
        Outcome outcome;
        const char* reason;
    };
    const Case cases[] = {
        {"a log without times", log, TimeKind::None, 8, Outcome::None, "zapis nema vremena"},
        {"times counted from the start", elapsed(log), TimeKind::Elapsed, 8, Outcome::Predicted,
         ""},
        {"times of day", elapsed(log), TimeKind::TimeOfDay, 8, Outcome::Predicted, ""},
        {"reached", reached, TimeKind::Absolute, 8, Outcome::Reached, ""},
        {"air's EMC not below the target",
         makeLog(made([](KilnRun& r) {
                     r.schedule = {{0, 9.1}};
                 }),
                 1),
         TimeKind::Absolute, 8, Outcome::Unreachable, ""},
        {"moisture steady",
         makeLog(made([](KilnRun& r) {
                     r.probes = {{15, 0}};
                 }),
                 1),
         TimeKind::Absolute, 8, Outcome::None, "vlaga ne opada"},
        {"moisture rising (wetted wood)",
         makeLog(made([](KilnRun& r) {
                     r.probes = {{12, -0.005}};
                 }),
                 1),
         TimeKind::Absolute, 8, Outcome::None, "vlaga ne opada"},
        {"too few rows", fewRows, TimeKind::Absolute, 8, Outcome::None, "premalo redova"},
        {"too short a time", short20, TimeKind::Absolute, 8, Outcome::None, "prekratko vreme"},
        {"above fibre saturation",
         makeLog(made([](KilnRun& r) {
                     r.probes = {{45, 0.03}};
                     r.hours = 10;
                 }),
                 1),
         TimeKind::Absolute, 8, Outcome::None, "vlaga je iznad tačke zasićenja vlakana (30 %)"},
        {"beyond the horizon",
         makeLog(made([](KilnRun& r) {
                     r.probes = {{20, 0.001}};
                     r.noise = 0.05;
                 }),
                 1),
         TimeKind::Absolute, 8, Outcome::None, "predviđanje je dalje od 60 dana"},
        {"no EMC, estimated from the curve", withoutEmc(log), TimeKind::Absolute, 8,
         Outcome::Predicted, ""},
        {"no EMC, estimated not below the target", withoutEmc(log), TimeKind::Absolute, 5,
         Outcome::Unreachable, ""},
        {"no EMC, a curve too straight to tell",
         withoutEmc(makeLog(made([](KilnRun& r) {
                                r.probes = {{20, 0.004}};
                                r.hours = 24;
                            }),
                            1)),
         TimeKind::Absolute, 8, Outcome::None,
         "nema ravnotežne vlage, a kriva je premalo zakrivljena da bi se procenila"},
        {"no wood probe", Log{log.times, {}, log.emc}, TimeKind::Absolute, 8, Outcome::None,
         "zapis nema vlage drveta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result =
            ForecastDrying(c.log.times, c.log.moisture, c.log.emc, c.kind, c.target);
        EXPECT_EQ(result.outcome, c.outcome) << result.reason;
        EXPECT_EQ(result.reason, c.reason);
    }

    const auto reachedResult =
        ForecastDrying(reached.times, reached.moisture, reached.emc, TimeKind::Absolute, 8);
    EXPECT_EQ(reachedResult.reachedAt, 3600);
    const auto unreachable = makeLog(made([](KilnRun& r) { r.schedule = {{0, 9.1}}; }), 1);
    EXPECT_NEAR(ForecastDrying(unreachable.times, unreachable.moisture, unreachable.emc,
                               TimeKind::Absolute, 8)
                    .emc,
                9.1, 0.05);

    // The same run with its EMC and without: the same time within 15 %, the EMC estimated near
    // the kiln's, and a wider band for what the curve had to tell besides.
    const double truth = March1 + trueHour(steady) * Hour;
    const double left = truth - (March1 + steady.hours * Hour);
    const auto known = forecast(steady, log);
    const Log bare = withoutEmc(log);
    const auto guessed = forecast(steady, bare);
    ASSERT_EQ(guessed.outcome, Outcome::Predicted);
    EXPECT_TRUE(guessed.emcEstimated);
    EXPECT_NEAR(guessed.emc, 6, 1);
    EXPECT_NEAR(static_cast<double>(guessed.at), truth, 0.15 * left);
    EXPECT_LE(static_cast<double>(guessed.earliest), truth);
    EXPECT_GE(static_cast<double>(guessed.latest), truth);
    EXPECT_GT(guessed.latest - guessed.earliest, known.latest - known.earliest);

    // The times on another scale: the same forecast, shifted.
    const Log shifted = elapsed(log);
    const auto fromStart =
        ForecastDrying(shifted.times, shifted.moisture, shifted.emc, TimeKind::Elapsed, 8);
    EXPECT_EQ(fromStart.at + static_cast<std::int64_t>(March1), known.at);
}

TEST(DryingForecast, AnyInputIsSafe) {
    // Times and values at the ends of their types: an answer, never undefined behaviour.
    constexpr double Huge = 1e300;
    constexpr float Infinite = std::numeric_limits<float>::infinity();
    const std::vector<double> times = {0, Huge, -Huge, 3600, 7200, 10800, 14400, 18000, NAN};
    const std::vector<float> moisture = {20, 19, Infinite, -Infinite, 18, NoValue, 17, 16, 15};
    for (const double target : {8.0, 0.0, -1.0, Huge, static_cast<double>(NAN)}) {
        for (const auto kind : {TimeKind::Absolute, TimeKind::Elapsed}) {
            const auto result = ForecastDrying(times, moisture, {}, kind, target);
            EXPECT_TRUE(result.outcome == Outcome::None || result.outcome == Outcome::Reached);
        }
    }
    const std::vector<double> far = {1e18, 1e18 + 3600};
    EXPECT_EQ(ForecastDrying(far, std::vector<float>{5, 4}, {}, TimeKind::Absolute, 8).outcome,
              Outcome::Reached);
    EXPECT_EQ(ForecastDrying({}, {}, {}, TimeKind::Absolute, 8).reason, "zapis nema vlage drveta");
}
