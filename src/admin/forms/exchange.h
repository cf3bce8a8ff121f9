#pragma once

#include "admin/rules/exchange.h"
#include "framework/data/books.h"

#include <optional>

// Each of these tells the user itself why it failed.
namespace obrix::admin {

/// Sends the books to the central installation: over FTP when the company settings say so, else as a backup set of
/// the cash, bank and invoice tables in POSLAT. True after a whole FTP send.
bool xexport(Books& books);

/// Fetches the pack that a branch sent, shows its note and, when the user wants it, unpacks it into the import
/// folder of the settings. `downloadFolder` is seen from the start folder. True once a fresh pack is unpacked there;
/// `hold` then keeps it there, so that what is read from it is that pack.
bool ximport(Books& books, const QString& downloadFolder, std::optional<ImportFolderHold>* hold = nullptr);

} // namespace obrix::admin
