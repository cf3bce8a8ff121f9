#pragma once

#include "novyr/rules/options.h"

#include <optional>

namespace obrix::inline data {
class Zq;
}

namespace obrix::novyr {

/// The options form "Převedení dat z předchozího roku". Empty for "Konec" or the closed window.
std::optional<Options> novyrf(Zq& zq, Options options);

} // namespace obrix::novyr
