#pragma once

#include "framework/data/books.h"

namespace obrix::invoices {

/// Lets the user choose one of a partner's six bank accounts with Enter, and correct them on the way. Corrections are
/// stored at once. Gives `current` when none is chosen.
QString avfaktu(Books& books, Afm& partner, const QString& current);

/// Where the received archives of unsaved invoices lie: the company's own folder inside `rec_ftp`, which the download
/// fills, then `rec_ftp` itself, where archives downloaded before companies kept them apart may still wait.
QStringList receivedArchiveFolders(const Station& station);

/// Lets the user choose among the received archives of unsaved invoices whose names begin with `prefix`: the
/// company's own, then the others of the folder `rec_ftp` that no company keeps. Gives the file's name.
std::optional<QString> vyber_cab(Books& books, const QString& prefix);

} // namespace obrix::invoices
