#pragma once

#include <vector>

namespace obrix::report {

/// What a column of a list asks for, at the list's own font size.
struct ColumnNeed {
    /// Shows every value on one line.
    double natural = 0;
    /// What it would like when there is room.
    double comfortable = 0;
    /// What wrapping can bring it down to.
    double least = 0;
    /// Holds free text, which takes the room that is left.
    bool stretches = false;
    /// The layout has said how wide it is.
    bool fixed = false;
};

struct ColumnWidths {
    std::vector<double> widths;
    /// Below 1 when the list has to be set smaller.
    double scale = 1;
};

/// Shares out the whole room. A crowded list first gets a slightly smaller font, then wraps its longest texts, and at
/// last shrinks until all numbers fit. `padding`, which each need includes, does not shrink with the font.
ColumnWidths fitColumns(const std::vector<ColumnNeed>& needs, double room, double padding = 0);

} // namespace obrix::report
