#include "platform/Locale.h"

#include <clocale>
#include <langinfo.h>

TUserLocale ReadUserLocale()
{
    std::setlocale(LC_NUMERIC, "");
    std::setlocale(LC_TIME, "");
    TUserLocale locale;
    const char* point = nl_langinfo(RADIXCHAR);
    if (point && point[0] && !point[1]) locale.DecimalSeparator = point[0];
    const nl_item months[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                                MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
    for (int i = 0; i < 12; ++i) {
        const char* name = nl_langinfo(months[i]);
        if (name && *name) locale.LongMonthNames[i] = name;
    }
    std::setlocale(LC_NUMERIC, "C");
    return locale;
}
