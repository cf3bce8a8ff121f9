#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// Which of several import settings to read: the form `title` with "Vyberte druh importu:", a drop-down list of the
/// settings' names in their order with the first one proposed, and the buttons "import" and "konec" (also Esc). No
/// value when the user gave up.
std::optional<Nastimp> chooseImport(Books& books, const QString& title, const std::vector<Nastimp>& settings);

} // namespace obrix::masterdata
