/*
 * Checks length and prefix before the digits, so the number cannot exceed 9999: "COM12" gives 12.
 */
#include "text/com_name.h"

namespace vr52lq {

int ComNumberOf(std::string_view name)
{
    if (name.size() < 4 || name.size() > 7 || name.substr(0, 3) != "COM")
        return 0;
    int number = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

} // namespace vr52lq
