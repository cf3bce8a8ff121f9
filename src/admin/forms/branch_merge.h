#pragma once

#include "admin/rules/exchange.h"
#include "framework/data/books.h"

#include <optional>

namespace obrix::admin {

/// Brings the branch's latest pack into the import folder of the company's settings (`IMP_FLD` of `DODN`), the
/// download going through `downloadFolder`, and may hand over the hold that keeps it there. False once the user has
/// been told why it failed.
using FetchPack =
    std::function<bool(Books& books, const QString& downloadFolder, std::optional<ImportFolderHold>& hold)>;

/// The command "Import z další instalace": fetches the branch's books and merges them.
void imp_vse(Books& books, const FetchPack& ximport);

/// The import folder, as the company's settings name it.
QString importFolder(Books& books);

} // namespace obrix::admin
