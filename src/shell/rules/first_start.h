#pragma once

#include "framework/data/station.h"

namespace obrix::shell {

/// True when the start folder shows no trace of an installation and no setting points at one elsewhere. A common
/// folder that is merely out of reach does not make a first start.
bool isFirstStart(Station& station);

/// Makes an installation in the start folder: the common folder with the template code lists and one administrator
/// without a name or a password, the work folder, the deadline calendar, and a company list with one company.
void createInstallation(const Station& station);

} // namespace obrix::shell
