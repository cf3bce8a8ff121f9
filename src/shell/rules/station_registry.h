#pragma once

#include "framework/data/station.h"

// The table `PRIHLASENI` of the common folder lists the stations on which the program runs. It only records: nothing
// in it keeps a station from starting.
namespace obrix::shell {

/// Enters this station, unless it is listed already. A registry that cannot be written is passed over.
void prihlas_stanici(Station& station);

/// Marks that the logged user works in this program at this station, in place of the user logged in before. True when
/// another program at this station has the same user logged in already.
bool markLoggedUser(Station& station);

/// Blanks this station's rows, except one that another station has locked. Throws Refusal when the registry cannot be
/// opened.
void removeFromRegistry(Station& station);

} // namespace obrix::shell
