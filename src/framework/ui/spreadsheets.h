#pragma once

#include "framework/values/dataset.h"

namespace obrix::inline data {
class Books;
}

namespace obrix::ui {

/// Writes rows to a workbook, under the names of their fields. Without a file name the user is asked for one. True
/// when the file was written; the user is told when that failed.
bool copytoxls(Books& books, const Dataset& rows, const QString& file = {});

/// Writes rows to a named workbook the way the user chooses: through the spreadsheet program, which takes longer but
/// keeps dates in the Czech form, or as a plain worksheet with the names of the fields in its first row. True when the
/// file was written; a failure to write the plain worksheet is refused with the file's error.
bool exportToXls(Books& books, const Dataset& rows, const QString& file);

/// Asks for the name of a workbook to write, and before overwriting one. Empty when the user gave none.
QString ulozxls(Books& books, const QString& prompt = "Název souboru:");

} // namespace obrix::ui
