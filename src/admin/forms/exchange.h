#pragma once

#include "framework/data/books.h"

// Each of these tells the user itself why it failed.
namespace obrix::admin {

/// Sends the books to the central installation: over FTP when the company settings say so, else as a backup set of
/// the cash, bank and invoice tables in POSLAT. True after a whole FTP send.
bool xexport(Books& books);

/// Fetches the pack that a branch sent, shows its note and, when the user wants it, unpacks it into the import
/// folder of the settings. `downloadFolder` is seen from the start folder. True once a fresh pack is unpacked there.
bool ximport(Books& books, const QString& downloadFolder);

} // namespace obrix::admin
