/*
 * Writes a title line and then one fixed-width record for each payment, with the payee's account
 * laid out by gucetField().
 */
#include "payorders/rules/files/homebanking.h"

#include "framework/values/text.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/file_text.h"

namespace obrix::payorders::files {

QByteArray homeBanking(const std::vector<Uhradyo>& payments, const QString& ownAccount, QDate workingDate)
{
    QString file = " Soubor pro CS-HB / vytvoreno Z.Q.software s.r.o. VADOVe dne " + dated(workingDate, "dd.MM.yyyy");
    for (const Uhradyo& payment : payments) {
        // The line end comes before each record, so the last record is followed directly by the
        // closing byte.
        file += crlf;
        // The widths are 16, 20, 14, 10, 4, 10, 3, 30 and 10, together 117.
        file += padRight(cleaned(ownAccount), 16) + gucetField(payment.uctfa) +
                padLeft(payment.zbyfa.round(2).toString(2), 14) + padLeft(payment.cisfa, 10) +
                padLeft(payment.konfa, 4) + padLeft(payment.spefa, 10) + "CK " + padRight(held(payment.ad1fa), 30) +
                QString(10, u' ');
    }
    return encoded(file) + '\x1a';
}

} // namespace obrix::payorders::files
