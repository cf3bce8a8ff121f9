#pragma once

#include <QDateTime>

#include <cstdint>

// The date and time that CAB and ZIP archives keep of a member: two words of 16 bits of MS-DOS, which count the years
// from 1980 in seven bits and the seconds in twos.
namespace obrix::formats {

struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

/// A time before 1980, or none, is written as the first that the words hold, 1 January 1980 at midnight, and one after
/// 2107 as the last, 31 December 2107 at 23:59:58, where its year would wrap round to 1980.
DosStamp dosStamp(const QDateTime& modified);

} // namespace obrix::formats
