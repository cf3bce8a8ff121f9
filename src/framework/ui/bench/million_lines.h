#pragma once

#include "framework/data/books.h"

namespace obrix::bench {

/// The journal of the grid benches: a million lines of one account over the twelve months of 2012.
constexpr int millionLines = 1'000'000;

inline void appendMillionLines(Books& books)
{
    books.transaction([&] {
        for (int line = 0; line < millionLines; ++line)
            books.hlaknif.append({.obdobi = {2012, line % 12 + 1}, .ucet = 21100, .md = line, .pozn = "Tržba"});
    });
}

} // namespace obrix::bench
