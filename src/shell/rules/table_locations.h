#pragma once

#include "framework/data/station.h"

namespace obrix::shell {

struct TableLocation {
    /// The table.
    QString soubor;
    /// The folder in which the station finds it, or "Nenalezen".
    QString cesta;
};

/// Where the station finds the main tables of the company, by their names. A stray copy shows at once.
std::vector<TableLocation> tableLocations(Station& station);

} // namespace obrix::shell
