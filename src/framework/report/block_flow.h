#pragma once

#include "framework/report/layout.h"
#include "framework/report/strip.h"
#include "framework/values/progress.h"

namespace obrix::report {

/// Where blocks are set, and what they take over from those around them.
struct Setting {
    double left = 0;
    double width = 0;
    Style style;
    Scope scope;
    Progress progress;
    /// For the cells of rows that have no widths of their own.
    std::vector<Width> widths;
    double gap = 0;
};

/// Adds the strips of blocks that stand one below the other.
void flow(const Blocks& blocks, const Setting& setting, Strips& strips);

/// The blocks as a single strip.
Strip flowTogether(const Blocks& blocks, const Setting& setting);

} // namespace obrix::report
