#pragma once

#include "framework/data/zq.h"

namespace obrix::shell {

/// The company choice: shows the company list of that folder, where companies are also added, changed and removed.
/// True when the user chose one, which is then the station's company; otherwise the station keeps the one it had.
bool nastfm(Zq& zq, const QString& listFolder);

} // namespace obrix::shell
