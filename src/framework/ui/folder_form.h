#pragma once

#include "framework/ui/context.h"

#include <QString>
#include <optional>

namespace obrix::ui {

/// Lets the user choose a folder, or make a new one in it. Gives an absolute path, or no value when he gave up.
std::optional<QString> md(Context context, const QString& start);

} // namespace obrix::ui
