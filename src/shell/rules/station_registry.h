#pragma once

#include "framework/data/station.h"

// The table `PRIHLASENI` of the common folder lists the stations on which the program runs. It only records: nothing
// in it keeps a station from starting.
namespace obrix::shell {

/// Enters this station, unless it is listed already. A registry that cannot be written is passed over.
void prihlas_stanici(Station& station);

/// Blanks this station's rows, except one that another station has locked. Throws Refusal when the registry cannot be
/// opened.
void removeFromRegistry(Station& station);

} // namespace obrix::shell
