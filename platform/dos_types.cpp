/*
 * Carries a span of hundredths of a second through a DOS date and time, field by field, up to the
 * year.
 */
#include "platform/dos_types.h"

namespace platform {

namespace {

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

void DosDateTime::Advance(std::uint32_t hundredthsLater) {
    // Summed in 64 bits, so a large span cannot wrap. One hundredth after 23:59:59.99 gives 100:
    // hundredths 0, carry 1, and so on until hour 24 becomes 0 with one day over.
    std::uint64_t carry = hundredths + std::uint64_t{hundredthsLater};
    hundredths = static_cast<std::uint8_t>(carry % 100);
    carry = second + carry / 100;
    second = static_cast<std::uint8_t>(carry % 60);
    carry = minute + carry / 60;
    minute = static_cast<std::uint8_t>(carry % 60);
    carry = hour + carry / 60;
    hour = static_cast<std::uint8_t>(carry % 24);
    for (std::uint64_t days = carry / 24; days > 0; --days) {
        dayOfWeek = static_cast<std::uint8_t>((dayOfWeek + 1) % 7);
        if (++day > DaysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
}

}  // namespace platform
