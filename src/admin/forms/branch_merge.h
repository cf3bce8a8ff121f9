#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// Brings the branch's latest pack into the import folder of the company's settings (`IMP_FLD` of `DODN`), the
/// download going through `downloadFolder`. False once the user has been told why it failed.
using FetchPack = std::function<bool(Books& books, const QString& downloadFolder)>;

/// The command "Import z další instalace": fetches the branch's books and merges them.
void imp_vse(Books& books, const FetchPack& ximport);

/// The import folder, as the company's settings name it.
QString importFolder(Books& books);

} // namespace obrix::admin
