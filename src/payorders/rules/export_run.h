#pragma once

#include "framework/data/tables/payments.table.h"
#include "payorders/rules/export_settings.h"

#include <vector>

namespace obrix::payorders {

/// Refuses a payee account that fails the check of its digits or that the format's reader cannot write, a payment
/// without its date or with a negative symbol, and an own account that it cannot write or that fails the check of its
/// digits, before anything is written. An own account must name its bank where the file writes it: the MultiCash file
/// always, the text file when its `layout` names the field. A text layout that names no field of the own account needs
/// none.
void checkAccounts(const std::vector<Uhradyo>& payments, int format, const QString& ownAccount,
                   const QString& layout = {});

/// Whether an account of that prefix and number passes the check of its digits modulo 11, as the payees' accounts do.
bool passesCheck(qint64 prefix, qint64 number);
/// Refuses an own account, or an account of the fees, of the foreign file that fails that check. Each is kept as one
/// number: six digits of the prefix and ten of the number.
void checkForeignOwnAccounts(qint64 account, qint64 fees);

/// What a domestic export writes, apart from its dialogs.
struct DomesticExport {
    int format = 0;
    ExportOptions options;
    /// `POPIS1`, the layout of format 4.
    QString layout;
    /// The computer's date and the working date.
    QDate today, workingDate;
};

/// The bytes of the file of formats 1 to 6.
QByteArray domesticFile(const std::vector<Uhradyo>& payments, const DomesticExport& run);

} // namespace obrix::payorders
