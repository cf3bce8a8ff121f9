#pragma once

#include "framework/ui/context.h"

#include <QString>

namespace obrix::ui {

/// The legal warning before stored documents are corrected. True when the user confirms it.
bool zakon(Context context);

/// Whether a browser may open its hidden corrections: the user has that right in the area and confirms the warning.
/// It is then logged under `program`: `allowCorrections(books, 'B', "bance", "HLEDPL")`.
bool allowCorrections(Books& books, QChar area, const QString& inBook, const QString& program);

} // namespace obrix::ui
