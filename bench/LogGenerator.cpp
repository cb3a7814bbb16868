#include "LogGenerator.h"

#include "CivilDate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

// "2024-01-01 00:00;": a reading once a minute from the first of January 2024, in months of 31
// days or on the calendar.
int writeMinute(char* line, std::size_t size, std::uint64_t minute, LogDates dates) {
    int year = 0, month = 0, day = 0;
    if (dates == LogDates::Calendar) {
        const fmc::CivilDate date = fmc::CivilFromDays(fmc::DaysFromCivil(2024, 1, 1) +
                                                       static_cast<std::int64_t>(minute / 1440));
        year = static_cast<int>(date.year);
        month = date.month;
        day = date.day;
    } else {
        day = static_cast<int>(minute / 1440 % 31 + 1);
        month = static_cast<int>(minute / (1440 * 31) % 12 + 1);
        year = static_cast<int>(2024 + minute / (1440 * 31 * 12));
    }
    return std::snprintf(line, size, "%04d-%02d-%02d %02d:%02d;", year, month, day,
                         static_cast<int>(minute / 60 % 24), static_cast<int>(minute % 60));
}

// A resistance in megaohms with a decimal comma, as a logger shows it: two decimals below
// 10 MOhm ("0,35", "4,07"), one from there on ("95,5", "312,0").
int writeMegaohms(char* line, std::size_t size, double megaohms) {
    if (megaohms < 9.995) {
        const long long hundredths = std::llround(megaohms * 100.0);
        return std::snprintf(line, size, "%lld,%02lld;", hundredths / 100, hundredths % 100);
    }
    const long long tenths = std::llround(megaohms * 10.0);
    return std::snprintf(line, size, "%lld,%lld;", tenths / 10, tenths % 10);
}

} // namespace

void GenerateLog(std::uint64_t rows, const std::function<void(std::string_view)>& write) {
    std::mt19937 random(20240301u);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text = "Vreme;Otpor;Temp;Tip;Koef\n";
    char line[96];
    for (std::uint64_t row = 0; row < rows; ++row) {
        int at = writeMinute(line, sizeof line, row, LogDates::EveryMonth31Days);
        // Resistance: kilo-ohms as a bare number or with "k", mega- and giga-ohms with a decimal
        // comma.
        switch (pick(0, 3)) {
        case 0:
            at += std::snprintf(line + at, sizeof line - at, "%d;", pick(10, 99999));
            break;
        case 1:
            at += std::snprintf(line + at, sizeof line - at, "%dk;", pick(100, 999));
            break;
        case 2:
            at += std::snprintf(line + at, sizeof line - at, "%d,%d M;", pick(1, 999), pick(0, 9));
            break;
        default:
            at += std::snprintf(line + at, sizeof line - at, "%d,%d G;", pick(1, 99), pick(0, 9));
            break;
        }
        // Temperature: whole degrees, or with one decimal.
        const int degrees = pick(-10, 90);
        if (pick(0, 1) == 0) {
            at += std::snprintf(line + at, sizeof line - at, "%d;", degrees);
        } else {
            at += std::snprintf(line + at, sizeof line - at, "%d,%d;", degrees, pick(0, 9));
        }
        const int type = pick(0, 4);
        const char* coefficient = pick(0, 7) != 0 ? "" : type == 0 ? "0,65" : "0,10";
        at += std::snprintf(line + at, sizeof line - at, "%s;%s\n",
                            type == 0 ? "EMC" : std::to_string(type).c_str(), coefficient);
        text.append(line, static_cast<std::size_t>(at));
        if (text.size() >= 1024 * 1024) {
            write(text);
            text.clear();
        }
    }
    write(text);
}

void GenerateKilnLog(std::uint64_t rows, const std::function<void(std::string_view)>& write,
                     LogDates dates) {
    std::mt19937 random(20240302u);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text =
        "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor 3 (MOhm);Otpor EMC (MOhm);Temp;T vazduha;RH;"
        "Tip\n";
    char line[160];

    // The drying run under way: when it began, how long it lasts, the wood's type, and for each
    // probe in the wood the common logarithm of its resistance in megaohms at the start (wet wood,
    // 0.05 to 0.2 MOhm) and at the end (dry wood, 30 to 200 MOhm). Resistances rise as the wood
    // dries, so the moisture falls; the wettest and the driest readings lie beyond the model's
    // reliable band, as in a real run.
    std::uint64_t runStart = 0;
    std::uint64_t runMinutes = 0;
    int type = 1;
    double startLog[3] = {};
    double endLog[3] = {};

    for (std::uint64_t row = 0; row < rows; ++row) {
        const std::uint64_t minute = row;
        if (minute >= runStart + runMinutes) {
            runStart = minute;
            runMinutes = static_cast<std::uint64_t>(pick(7, 14)) * 1440;
            type = pick(1, 4);
            for (int probe = 0; probe < 3; ++probe) {
                startLog[probe] = pick(-130, -70) / 100.0;
                endLog[probe] = pick(150, 230) / 100.0;
            }
        }
        // How far the run has got, 0 to 1, and its schedule's step, 0 to 5: each step raises the
        // air's temperature by about 6 degrees and lowers its humidity by 11 points, so the EMC
        // sensor, which follows the air, reads a higher resistance.
        const double progress =
            static_cast<double>(minute - runStart) / static_cast<double>(runMinutes);
        const int step = std::min(5, static_cast<int>(progress * 6.0));

        int at = writeMinute(line, sizeof line, minute, dates);
        for (int probe = 0; probe < 3; ++probe) {
            const double logMegaohms = startLog[probe] +
                                       (endLog[probe] - startLog[probe]) * progress +
                                       pick(-15, 15) / 1000.0;
            at += writeMegaohms(line + at, sizeof line - at, std::pow(10.0, logMegaohms));
        }
        at += writeMegaohms(line + at, sizeof line - at,
                            std::pow(10.0, step * 0.5 + pick(-20, 20) / 1000.0));

        // The air 50 to 80 degrees with one decimal; the wood 2 to 6 degrees below it, closing
        // in as the run goes on; the humidity 85 to 30 percent in whole points.
        const int airTenths = 505 + 58 * step + pick(-5, 5);
        const int woodTenths = airTenths - static_cast<int>(60.0 - 40.0 * progress) + pick(-5, 5);
        const int humidity = std::clamp(85 - 11 * step + pick(-2, 2), 30, 85);
        at += std::snprintf(line + at, sizeof line - at, "%d,%d;%d,%d;%d;%d\n", woodTenths / 10,
                            woodTenths % 10, airTenths / 10, airTenths % 10, humidity, type);
        text.append(line, static_cast<std::size_t>(at));
        if (text.size() >= 1024 * 1024) {
            write(text);
            text.clear();
        }
    }
    write(text);
}
