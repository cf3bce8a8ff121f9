#pragma once

#include "framework/data/zq.h"

namespace obrix::admin {

inline constexpr const char* packingFailed = "Chyba při komprimaci - záloha nebyla vytvořena !";

/// Runs work on archives. When that fails, logs the reason, shows `failure` above it in a stop box and gives false.
bool succeeds(Zq& zq, const QString& failure, const QString& title, const std::function<void()>& work);

} // namespace obrix::admin
