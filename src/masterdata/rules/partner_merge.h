#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// Whether the setting `DCAFM` names an application that does the merge, instead of a table.
bool namesMergeApplication(const QString& path);
/// Runs that application and waits for its end. Throws Refusal when it is missing or fails.
void runMergeApplication(const Station& station, const QString& path);

/// Reads the sales program's table of partners, which may have any fields besides `FCIS`. Without a code-page mark it
/// is taken for code page 852. A missing or damaged file is refused by name.
Dataset readForeignPartners(const Station& station, const QString& path);

/// Inserts, restores or overwrites partners by their number, all or none. Only the fields that agree in name and type
/// are copied, and a row without a valid number is skipped. `merging` is told each row's place and number.
void mergePartners(Books& books, const Dataset& source, const std::function<void(int, qint64)>& merging);

} // namespace obrix::masterdata
