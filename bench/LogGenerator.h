#pragma once
// The kiln logs that the converter's benchmarks read, the same rows on every run, with
// semicolons between the cells and decimal commas.
//
// GenerateLog: one resistance per row, with mixed units, a wood temperature (some with a
// decimal), a type and now and then a coefficient.
//
//   Vreme;Otpor;Temp;Tip;Koef
//   2024-03-01 00:00;2,8 M;20,5;3;
//   2024-03-01 00:01;470k;21;EMC;0,65
//
// GenerateKilnLog: a kiln's drying runs, one after the other, read once a minute: three probes in
// the wood and one in an EMC sensor, in megaohms, the wood temperature, the kiln air's
// temperature and relative humidity, and the wood's calibration type.
//
//   Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor 3 (MOhm);Otpor EMC (MOhm);Temp;T vazduha;RH;Tip
//   2024-01-01 00:00;0,09;0,15;0,06;1,02;44,6;50,3;84;2
//
// The rows are a minute apart from 2024-01-01 00:00. The converter's figures were taken on logs
// whose months all have 31 days (2024-02-30 and the like among their dates), and those logs stay
// as they were, byte for byte; a log for the window, which reads the times, has the calendar's
// dates, as a logger writes them.

#include <cstdint>
#include <functional>
#include <string_view>

enum class LogDates {
    EveryMonth31Days, // the converter's figures' logs
    Calendar,
};

// Each hands the log out in pieces of about a mebibyte.
void GenerateLog(std::uint64_t rows, const std::function<void(std::string_view)>& write);
void GenerateKilnLog(std::uint64_t rows, const std::function<void(std::string_view)>& write,
                     LogDates dates = LogDates::EveryMonth31Days);
