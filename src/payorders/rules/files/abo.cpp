/*
 * Builds two payment files as text in memory and encodes each one only once it is complete. Both
 * read the own account once and each payee's account in turn with ucet(). kb_km() first sorts the
 * payments by date and then writes them in groups of limited size, while citidirect() writes them
 * in the order given, as pairs of a tag line and a value line.
 */
#include "payorders/rules/files/abo.h"

#include "framework/values/text.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/file_text.h"

#include <map>

namespace obrix::payorders::files {

namespace {

constexpr int groupSize = 15;

QString aboItem(const Uhradyo& payment)
{
    const Account payee = ucet(payment.uctfa);
    // The bank and the constant symbol form one field of eight digits with no blank between: bank
    // 100 and symbol 308 give 01000308.
    return payee.text() + u' ' + hundredths(payment.zbyfa) + u' ' + QString::number(payment.cisfa) + u' ' +
           zeroFilled(payee.bank, 4) + zeroFilled(payment.konfa, 4) + u' ' + QString::number(payment.spefa);
}

} // namespace

QByteArray kb_km(const std::vector<Uhradyo>& payments, const QString& ownAccount, int fileNumber, QDate today)
{
    const Account own = ucet(ownAccount);
    QString file = "UHL1" + dated(today, "ddMMyy") + QString(30, u' ') + "000" + "999" + "000000" + "000000" + crlf;
    file += "1 1501 " + zeroFilled(fileNumber, 3) + "000" + u' ' + zeroFilled(own.bank, 4) + crlf;

    // The map yields the dates in ascending order and keeps the payments of one date in input
    // order. It holds pointers into payments, so that vector must not change before the loop ends.
    std::map<QDate, std::vector<const Uhradyo*>> byDate;
    for (const Uhradyo& payment : payments)
        byDate[payment.splfa].push_back(&payment);
    for (const auto& [date, ofDate] : byDate) {
        // 32 payments of one date make groups of 15, 15 and 2, each with its own header and total.
        for (std::size_t first = 0; first < ofDate.size(); first += groupSize) {
            Decimal total;
            // The header carries the group's total and stands before the items, so the items are
            // collected here until the total is known.
            QString items;
            for (std::size_t each = first; each < std::min(ofDate.size(), first + groupSize); ++each) {
                total += ofDate[each]->zbyfa;
                items += aboItem(*ofDate[each]) + crlf;
            }
            file += "2 " + own.text() + u' ' + hundredths(total) + u' ' + dated(date, "ddMMyy") + crlf;
            file += items + "3 +" + crlf;
        }
    }
    file += QString("5 +") + crlf;
    return encoded(file);
}

QByteArray citidirect(const std::vector<Uhradyo>& payments, const QString& ownAccount)
{
    const Account own = ucet(ownAccount);
    QString file;
    const auto tag = [&](const QString& name, const QString& value) { file += name + crlf + cleaned(value) + crlf; };
    // A zero leaves out the tag line together with its value line, so the pairs stay intact.
    const auto tagUnlessZero = [&](const QString& name, qint64 value) {
        if (value != 0)
            tag(name, QString::number(value));
    };
    for (const Uhradyo& payment : payments) {
        const Account payee = ucet(payment.uctfa);
        tag("0", "CZK");
        tag("1", payment.zbyfa.round(2).toString(2, u'.'));
        tag("2", dated(payment.splfa, "dd/MM/yy"));
        tag("3", QString::number(payment.cisfa));
        tag("4", QString::number(own.number));
        tagUnlessZero("6", payment.spefa);
        tagUnlessZero("7", payment.cisfa);
        tag("10", zeroFilled(payee.bank, 4));
        tag("11", QString::number(payee.number));
        tagUnlessZero("12", payee.prefix);
        tagUnlessZero("13", payment.spefa);
        tagUnlessZero("14", payment.cisfa);
        tag("15", "PRIKAZ");
        tag("16", "11");
        tag("17", QString::number(payment.konfa));
        file += QString("-1") + crlf;
    }
    // The closing byte is added after encoding, outside the conversion to the code page.
    return encoded(file) + '\x1a';
}

} // namespace obrix::payorders::files
