#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Lets the user choose one of a partner's six bank accounts with Enter, and correct them on the way. Corrections are
/// stored at once. Gives `current` when none is chosen.
QString avfaktu(Books& books, Afm& partner, const QString& current);

/// Lets the user choose among the archives of unsaved invoices in the folder `rec_ftp` whose names begin with `prefix`.
/// Gives the file's name.
std::optional<QString> vyber_cab(Books& books, const QString& prefix);

} // namespace obrix::invoices
