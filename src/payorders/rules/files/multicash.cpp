/*
 * Produces the tagged MultiCash text in two steps. xplatby() turns the payments into rows with
 * both accounts split into prefix, number and bank, and genmc() writes each row as a block of
 * tagged lines in the same order and encodes the whole at the end.
 */
#include "payorders/rules/files/multicash.h"

#include "framework/values/text.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/file_text.h"

namespace obrix::payorders::files {

std::vector<Xplatby> xplatby(const std::vector<Uhradyo>& payments, const QString& ownAccount)
{
    const Account own = xucet(ownAccount);
    std::vector<Xplatby> rows;
    for (const Uhradyo& payment : payments) {
        const Account payee = xucet(payment.uctfa);
        // The number is taken before the row is added, so the rows count from 1. The payee's name
        // is cut after its conversion to plain letters, which can lengthen it: ß becomes SS.
        rows.push_back({.por_cis = static_cast<int>(rows.size()) + 1,
                        .od_ucetp = static_cast<int>(own.prefix),
                        .od_ucetk = own.number,
                        .od_banka = own.bank,
                        .kam_ucetp = static_cast<int>(payee.prefix),
                        .kam_ucetk = payee.number,
                        .kam_banka = payee.bank,
                        .datum = payment.splfa,
                        .castka = payment.zbyfa,
                        .var_s = payment.cisfa,
                        .konst_s = payment.konfa,
                        .specif_s = payment.spefa,
                        .prijemce = plain(payment.ad1fa).left(20)});
    }
    return rows;
}

QByteArray genmc(const std::vector<Uhradyo>& payments, const QString& ownAccount, const QString& clientName)
{
    // The blank stays even without a prefix: prefix 0 and number 0000000123 give a text that
    // begins with a blank.
    const auto account = [](qint64 prefix, const QString& number) {
        return (prefix == 0 ? QString() : QString::number(prefix)) + u' ' + number;
    };
    QString file;
    for (const Xplatby& row : xplatby(payments, ownAccount)) {
        const auto line = [&](const char* tag, const QString& content) { file += tag + content + crlf; };
        line("HD:", "11 " + dated(row.datum, "yyMMdd") + u' ' + zeroFilled(row.od_banka, 4) + " 1 " +
                        zeroFilled(row.kam_banka, 4));
        // An amount of 1234.50 is written as 123450 000000 CZK.
        line("KC:", hundredths(row.castka) + " 000000 CZK");
        line("UD:", account(row.od_ucetp, zeroFilled(row.od_ucetk, 10)));
        line("DI:", padRight(held(clientName), 20));
        line("UK:", account(row.kam_ucetp, QString::number(row.kam_ucetk)));
        // A zero specific symbol leaves the content empty but keeps the line, so a payment has
        // nine lines in every case.
        line("AK:", row.specif_s == 0 ? QString() : QString::number(row.specif_s));
        line("KI:", padRight(row.prijemce, 20));
        line("EC:", zeroFilled(row.konst_s, 4));
        line("ZK:", QString::number(row.var_s));
    }
    return encoded(file);
}

} // namespace obrix::payorders::files
