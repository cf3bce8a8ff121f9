#pragma once

#include "framework/data/station.h"

namespace obrix::admin {

/// `fmstanice`: the stations on which the program runs, read again every 3 seconds. The list stays open beside the
/// other work, with a framework object of its own, and closes the registry when it closes. Refuses a registry that
/// cannot be opened.
void fmstanice(Station& station);

} // namespace obrix::admin
