#pragma once
// Reads the user's decimal and digit-grouping symbols from the system's regional settings and
// makes them the program's number format. Call at start-up and whenever the system announces
// changed regional settings.

void LoadRegionalNumberFormat();
