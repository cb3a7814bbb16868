#include "LogGenerator.h"

#include <cstdio>
#include <random>
#include <string>

void GenerateLog(std::uint64_t rows, const std::function<void(std::string_view)>& write) {
    std::mt19937 random(20240301u);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::string text = "Vreme;Otpor;Temp;Tip;Koef\n";
    char line[96];
    for (std::uint64_t row = 0; row < rows; ++row) {
        // One reading a minute, from the first of January 2024 (months of 31 days are close
        // enough).
        const std::uint64_t minute = row;
        const auto day = static_cast<int>(minute / 1440 % 31 + 1);
        const auto month = static_cast<int>(minute / (1440 * 31) % 12 + 1);
        const auto year = static_cast<int>(2024 + minute / (1440 * 31 * 12));
        int at = std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d;", year, month, day,
                               static_cast<int>(minute / 60 % 24), static_cast<int>(minute % 60));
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
