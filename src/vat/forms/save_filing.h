#pragma once

#include "framework/data/books.h"
#include "framework/ui/buttons.h"

namespace obrix::vat {

/// Asks for a file, proposing one in EXPORT that is named by `prefix` and the time, and writes a filing into it.
void saveFiling(Books& books, const QString& prefix, const QByteArray& content);

/// The button that files a return or a list.
ui::Button filingButton(ui::Hook action);

} // namespace obrix::vat
