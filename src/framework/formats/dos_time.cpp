/*
 * Packs a date and time into two 16-bit words, pulling years outside 1980 to 2107 to the nearer
 * end.
 */
#include "framework/formats/dos_time.h"

namespace obrix::formats {

DosStamp dosStamp(const QDateTime& modified)
{
    QDate date = modified.date();
    QTime time = modified.time();
    if (!modified.isValid() || date.year() < 1980) {
        date = QDate(1980, 1, 1);
        time = QTime(0, 0);
    } else if (date.year() > 2107) {
        date = QDate(2107, 12, 31);
        time = QTime(23, 59, 58);
    }
    // 5 March 2024 gives 44 << 9 | 3 << 5 | 5 = 22629; odd seconds round down.
    return {static_cast<std::uint16_t>((date.year() - 1980) << 9 | date.month() << 5 | date.day()),
            static_cast<std::uint16_t>(time.hour() << 11 | time.minute() << 5 | time.second() / 2)};
}

} // namespace obrix::formats
