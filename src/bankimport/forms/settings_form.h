#pragma once

#include "framework/data/books.h"

namespace obrix::bankimport {

/// The form `nastipl`: the bank imports, their formats, folders and whether a loaded file is renamed.
void showImportSettings(Books& books);

} // namespace obrix::bankimport
