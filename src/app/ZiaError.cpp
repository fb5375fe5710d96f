/*
 * Takes apart the "code|message" text that ZiaError builds, so handlers catching any exception can
 * show the code and the message separately.
 */
#include "app/ZiaError.h"

ZiaErrorText SplitErrorText(const std::string& text)
{
    ZiaErrorText result;
    const auto bar = text.find('|');
    // At most nine digits keep stoi within int range; "a|b" or "|x" stays whole, with code 0.
    if (bar != std::string::npos && bar > 0 && bar <= 9) {
        bool digits = true;
        for (std::size_t i = 0; i < bar; ++i)
            if (text[i] < '0' || text[i] > '9') digits = false;
        if (digits) {
            result.Code = std::stoi(text.substr(0, bar));
            result.Message = text.substr(bar + 1);
            return result;
        }
    }
    result.Message = text;
    return result;
}
