#pragma once
// The user's number and date conventions, read once from the locale at
// start-up by the program and handed to the plain-C++ modules through here.
#include <array>
#include <string>

struct TFormatSettings {
    char DecimalSeparator = '.';
    std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
};

const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);
