#pragma once

#include <QString>

// Texts of files that a spreadsheet opens. A spreadsheet runs a cell that begins as a formula does, even between
// quotes: a partner named "=HYPERLINK(...)" would run as one.
namespace obrix::formats {

/// A text of a delimited file: one that begins with = + - @, a tab or a carriage return gets an apostrophe, which keeps
/// it a text. A sign in front of a plain number, such as "-5" or "+420 603 123", is no formula and stays as it is.
QString keptFromFormula(QString text);

/// A text of a page: a spreadsheet runs one that begins with "=", after any blanks. An invisible word joiner in front
/// of the "=" keeps it a text there and shows nothing in a browser, where an apostrophe would be seen.
QString keptFromFormulaOnPage(QString text);

} // namespace obrix::formats
