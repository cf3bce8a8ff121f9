#pragma once

#include "support/books/company.h"

namespace obrix::test {

/// The first quarter of 2012 of a company with centres and jobs, whose last internal document is of 2012/03.
///
///   2012/00  opening   MD 02200 120 000, 22100 50 000; DAL 08200 20 000, 41100 150 000
///   2012/01  FO 01 1   MD 31100 36 000; DAL 60200 30 000 (101, AB001), 34300 6 000; partner 11
///   2012/02  FD 01 1   MD 51800 10 400 (102, AB002), 34300 2 080; DAL 32100 12 480; partner 22
///   2012/02  BP KB     MD 22100, DAL 31100 36 000, which pays the first invoice
///   2012/03  FO 01 2   MD 31100 14 880; DAL 60200 12 400 (201, CD001), 34300 2 480; partner 33
///   2012/03  FO 01 3   MD 31100, DAL 60200 999 (101), marked exported
///   2012/03  ID 1      MD 55100 (101), DAL 08200 2 500
void postSampleYear(Workstation& workstation);

/// Two lines of the general ledger, without a header.
void postToLedger(Books& books, Period period, int debit, int credit, const Decimal& amount, qint64 document = 2);

/// A fiscal year from July 2012 to June 2013, in its February, whose last year, from July 2011, lies in the folder
/// `lastYear`.
void setYearFromJuly(Dod& company, const QString& lastYear);

/// The first sheet of a workbook as an outside reader sees it: each row's cells between bars.
QStringList rowsOfWorkbook(const QString& path);

} // namespace obrix::test
