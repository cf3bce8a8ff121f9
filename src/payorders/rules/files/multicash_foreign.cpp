#include "payorders/rules/files/multicash_foreign.h"

#include "framework/values/text.h"
#include "payorders/rules/files/accounts.h"
#include "payorders/rules/files/file_text.h"

namespace obrix::payorders::files {

namespace {

/// Braces and the dollar sign delimit the blocks and messages of the file, so no text may hold them.
QString safe(QString text)
{
    for (QChar& c : text)
        if (c == u'{' || c == u'}' || c == u'$')
            c = u' ';
    return cleaned(text);
}

/// A line of the message holds 35 characters, also where the plain form is longer than the text typed ("€", "ß").
QString plainSafe(const QString& text)
{
    return plain(safe(text)).left(35);
}

/// A field as held: its letters as typed, to its full width.
QString heldSafe(const QString& text, int width)
{
    return padRight(held(safe(text)), width);
}

QString amount(const Decimal& value)
{
    return value.abs().round(2).toString(2);
}

QString remittance(const PrikCm& payment)
{
    if (payment.pl_vsymb.trimmed().isEmpty())
        return "INV.:" + QString::number(payment.cisfa);
    return plainUpper(safe(payment.pl_vsymb)).left(35);
}

} // namespace

QByteArray foreignFile(const std::vector<PrikCm>& payments, const ForeignOptions& options, const QString& fileName)
{
    Decimal total;
    for (const PrikCm& payment : payments)
        total += payment.zbyfam.abs();
    QString file;
    const auto line = [&](const QString& text) { file += text + crlf; };
    file += crlf;
    line(":01:" + plainSafe(options.skb_nazev));
    line(":02:" + total.round(2).toString(2));
    line(":03:" + QString::number(payments.size()));
    line(":04:" + safe(options.skb_swift).trimmed());
    line(":05:" + heldSafe(plainUpper(options.skb_nazev), 35).left(35));
    line(plainSafe(options.companyStreet));
    line(plainSafe(options.companyTown));
    file += ":06:" + safe(fileName).trimmed().toUpper();

    int n = 0;
    for (const PrikCm& payment : payments) {
        file += n == 0 ? QString(crlf) : QStringLiteral("$");
        ++n;
        file += "{1:F01" + zeroFilled(options.skb_kodb, 4) + QString(7, u' ') + "0001" + zeroFilled(n, 6) + "}";
        file += "{2:I100" + safe(payment.pl_swift).trimmed().toUpper() + "N1}";
        file += "{4:";
        file += crlf;
        line(":20:");
        line(":32A:" + dated(payment.datfa, "yyMMdd") + safe(payment.menafa).trimmed().toUpper() +
             amount(payment.zbyfam));
        line(":50:" + plainSafe(options.companyName));
        line(":52D:" + ucet_cm(options.skb_ucet));
        line(ucet_cm(options.skb_ucetp));
        line(safe(options.skb_mena));
        line(heldSafe(payment.pl_statk, 3) + u' ' + heldSafe(payment.pl_zemep, 2) + u' ' +
             heldSafe(payment.pl_zemeb, 2));
        // A bank's code is written as in the header of the message, in capitals and without blanks around it, whatever
        // way it was typed.
        line(":57A:" + heldSafe(payment.pl_swift.trimmed().toUpper(), 11));
        line(":57D:" + plainSafe(payment.pl_ba1));
        line(plainSafe(payment.pl_ba2));
        line(plainSafe(payment.pl_adrb1));
        line(plainSafe(payment.pl_adrb2));
        line(":59:/" + ucet_cm(safe(payment.pl_ucet)));
        line(plainSafe(payment.ad1fa));
        line(plainSafe(payment.ulifa));
        line(plainSafe(payment.obefa));
        line(":70:" + remittance(payment));
        line(":71A:" + plainSafe(payment.pl_vylohy));
        line(":72:" + heldSafe(payment.pl_klic1, 2) + u' ' + heldSafe(payment.pl_klic2, 2) + u' ' +
             heldSafe(payment.pl_klic3, 2) + u' ' + heldSafe(payment.pl_klic4, 2));
        line(heldSafe(payment.pl_osoba, 35));
        line(remittance(payment));
        file += "-}";
    }
    return encoded(file);
}

} // namespace obrix::payorders::files
