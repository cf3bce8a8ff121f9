#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// Whether the setting `DCAFM` names an application that does the merge, instead of a table: its file name ends in
/// ".APP".
bool namesMergeApplication(const QString& path);
/// The absolute path of that application. The setting travels with the company's data, so only a file that lies in
/// the start folder or in the company folder, named without "..", is taken; any other is refused.
QString mergeApplication(const Station& station, const QString& path);
/// Whether the user of this station has agreed to run that application, which is asked once for each path.
bool isConfirmedApplication(const Station& station, const QString& application);
void confirmApplication(const Station& station, const QString& application);
/// Runs the application and waits for its end. Throws Refusal when it fails.
void runMergeApplication(const Station& station, const QString& application);

/// Reads the sales program's table of partners, which may have any fields besides `FCIS`. Without a code-page mark it
/// is taken for code page 852. A missing or damaged file is refused by name, and so is a file with a number that the
/// register cannot hold as it stands, a partner's number among them, by its name and the record.
Dataset readForeignPartners(const Station& station, const QString& path);

/// Inserts, restores or overwrites partners by their number, all or none. Only the fields that agree in name and type
/// are copied, and a row without a valid number is skipped. `merging` is told each row's place and number.
void mergePartners(Books& books, const Dataset& source, const std::function<void(int, qint64)>& merging);

} // namespace obrix::masterdata
