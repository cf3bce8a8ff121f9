#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// Gives `DOD` and `DODN` their one record where they lack it.
void ensureSettingsRecords(Books& books);

/// `ST_FORMS` with a row for each entry form that can be enlarged. It is made in the start folder when there is none.
Table<StForms> formSizes(Books& books);

/// Refuses a change of the company settings that brings in an account the chart lacks, or a centre the list lacks,
/// which postings would go to, or a fiscal year that starts after it ends. `stored` is the record as the form last had
/// it; the month of the year that the change leaves alone is read again, as another station may have changed it
/// meanwhile.
void checkSettingsChange(Books& books, const Dod& stored, const Dod& changed);

/// The company's own folder inside `shared`, a folder of the start folder that every company of the installation
/// uses: named after the company's data folder as seen from the start folder, its separators turned to underscores, so
/// that every station names it alike. Files that two companies could
/// both name alike, such as invoices of one number, lie there apart. The folder is not made.
QString companyFolderIn(const Station& station, const QString& shared);

/// Records that the settings were edited, and lets the event log follow its switch from now on.
void noteSettingsEdited(Books& books);

} // namespace obrix::masterdata
