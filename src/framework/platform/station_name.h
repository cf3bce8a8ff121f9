#pragma once

#include <QString>

namespace obrix::platform {

/// Who this station is to the others: "machine # user".
QString stationName();

} // namespace obrix::platform
