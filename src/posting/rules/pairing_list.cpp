/*
 * Words the rows of the pairing log for the card of a payment or of an invoice. Both public
 * functions go through entries, which selects rows by the ID column it is given and has the text
 * made by the function passed in, so that each card shows the opposite document.
 */
#include "posting/rules/pairing_list.h"

#include "posting/rules/numbering.h"

namespace obrix::posting {

namespace {

QString invoiceText(const Plafa& row)
{
    return 'F' + row.zsmefa + '-' + row.zdrufa + '-' + QString::number(row.zsbofa) + " Kč: " + row.zcasfa.grouped() +
           ' ' + row.zad1fa;
}

QString paymentText(const Plafa& row)
{
    // On received invoices the sign is turned, so a zcaspl of -500 shows as 500.
    const QString paid = " Kč: " + (row.zsmefa == "D" ? -row.zcaspl : row.zcaspl).grouped() + ' ' + row.zadrpl;
    if (row.zplatba == "B")
        return "BA-" + row.zoznpl + '-' + statementLineText(row.zcvupl) + paid;
    if (row.zplatba == "P")
        return "PO-" + row.zoznpl + '-' + QString::number(row.zcvupl) + paid;
    return "Odúčtováno: Kč: " + row.zcasfa.grouped();
}

std::vector<PairingEntry> entries(Books& books, Column<Plafa, QString> key, const QString& id,
                                  QString (*textOf)(const Plafa&))
{
    std::vector<PairingEntry> found;
    // A blank ID must not be looked up, since it would match the rows that have no such document.
    if (!id.isEmpty())
        for (const Plafa& row : books.plafa.where(key == id).rows())
            found.push_back({textOf(row).trimmed(), row.zidfa, row.zidpl, row.zplatba});
    return found;
}

} // namespace

std::vector<PairingEntry> invoicesPaidBy(Books& books, const QString& paymentId)
{
    return entries(books, Plafa::Zidpl, paymentId, invoiceText);
}

std::vector<PairingEntry> paymentsOf(Books& books, const QString& invoiceId)
{
    return entries(books, Plafa::Zidfa, invoiceId, paymentText);
}

} // namespace obrix::posting
