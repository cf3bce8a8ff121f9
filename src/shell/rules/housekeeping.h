#pragma once

#include "framework/data/commands.h"
#include "framework/data/station.h"

namespace obrix::shell {

/// The exit housekeeping: saves the user's place in the menu, records the logout, takes the station off the registry,
/// runs the automatic export where it is switched on, and deletes the chart pictures. A step that fails is reported,
/// and the others still run.
void fkk(Station& station, const Commands& commands);

/// The key under which the automatic mode of the Ferrox export is registered.
inline constexpr char automaticExport[] = "qpt_export(true)";

} // namespace obrix::shell
