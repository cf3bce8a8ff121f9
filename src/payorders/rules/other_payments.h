#pragma once

#include "framework/data/books.h"

#include <vector>

namespace obrix::payorders {

/// Reads a PKB file whole, either a saved list of other payments or the archive of a run, field by field by name.
/// Rows whose account begins with six blanks are left out. A file that is no such table is refused and changes nothing;
/// a record that does not read, or holds a value that a payment cannot hold or a sign, is refused with its number.
std::vector<Uhradyo> readPkb(const QString& path);
/// Replaces the typed other payments (those without an offered amount) by the rows of a file. A row equal, field
/// for field, to one that was in the list before is not added again. Gives the number of rows added.
int loadPkb(Books& books, const std::vector<Uhradyo>& loaded, QDate dat);
/// Writes every other payment with all its fields as a table file.
void savePkb(const QString& path, const std::vector<Uhradyo>& rows);

/// Stores a payment as a template, and a template as a new other payment of that date.
void saveAsTemplate(Books& books, const Uhradyo& payment);
Uhradyo paymentOf(const Uhradyk& pattern, QDate dat);

} // namespace obrix::payorders
