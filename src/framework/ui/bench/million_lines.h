#pragma once

#include "framework/data/books.h"
#include "framework/ui/grid.h"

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

/// The columns in which both benches show those lines.
inline ui::Grid<Hlaknif> millionLinesGrid(Books& books)
{
    return ui::Grid(books.hlaknif, {{"Obd.", Hlaknif::Obdobi},
                                    {"Účet", Hlaknif::Ucet},
                                    {"Má dáti", Hlaknif::Md},
                                    {"Dal", Hlaknif::Dal},
                                    {"Poznámka", Hlaknif::Pozn}});
}

} // namespace obrix::bench
