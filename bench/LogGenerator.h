#pragma once
// A kiln log as the converter's benchmarks read it: a header row, then rows of a time, a
// resistance with mixed units and decimal commas, a temperature (some with a decimal), a type and
// now and then a coefficient, separated by semicolons. The same rows on every run.
//
//   Vreme;Otpor;Temp;Tip;Koef
//   2024-03-01 00:00;2,8 M;20,5;3;
//   2024-03-01 00:01;470k;21;EMC;0,65

#include <cstdint>
#include <functional>
#include <string_view>

// Hands the log out in pieces of about a mebibyte.
void GenerateLog(std::uint64_t rows, const std::function<void(std::string_view)>& write);
