#pragma once
// The user's decimal separator and month names, read from the locale
// (LC_NUMERIC, LC_TIME) once at start-up and handed to the core.
#include <array>
#include <string>

struct TUserLocale {
    char DecimalSeparator = '.';
    std::array<std::string, 12> LongMonthNames;  // empty where the locale gives none
};

// Reads the user's locale, then sets LC_NUMERIC back to "C": the program
// formats with the C locale and applies the separator where the user sees
// numbers.
TUserLocale ReadUserLocale();
