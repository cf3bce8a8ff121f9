#pragma once

#include "payorders/rules/run.h"

namespace obrix::payorders {

/// The export button of pages 1 and 2: writes the payment file of the chosen export, or prints paper orders, and
/// asks whether that went well. A file that was not made is not asked about. True when the user said it went well.
bool exportPayments(Books& books, PaymentRun& run);

/// `ppriksw`: the file name and accounting-file number of an ABO or CitiDirect file. False for "Zrušit".
bool ppriksw(Books& books, QString& skbsoup, int& ucsoub);

/// "Generovat" of page 3: writes the foreign-currency file and, when the user says so, marks its invoices. True when
/// the invoices were marked.
bool exportForeign(Books& books, PaymentRun& run);

} // namespace obrix::payorders
