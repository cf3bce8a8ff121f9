#pragma once

#include "framework/values/dataset.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::ui {

/// Writes rows to a workbook, under the names of their fields. Without a file name the user is asked for one. True
/// when the file was written; the user is told when that failed.
bool copytoxls(Books& books, const Dataset& rows, const QString& file = {});

/// Asks for the name of a workbook to write, and before overwriting one. Empty when the user gave none.
QString ulozxls(Books& books, const QString& prompt = "Název souboru:");

} // namespace obrix::ui
