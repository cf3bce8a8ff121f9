/*
 * Names an invoice for messages, and rereads a chosen one by its record number to compare it with
 * the copy the user saw.
 */
#include "posting/rules/chosen_invoice.h"

namespace obrix::posting {

QString invoiceName(const Faktury& invoice)
{
    return invoice.drufa + '-' + QString::number(invoice.sbofa);
}

Faktury rereadChosen(Books& books, const Faktury& chosen)
{
    const Faktury now = books.faktury.read(chosen.recno);
    const QString name = invoiceName(chosen);
    const auto refuse = [&](const char* what) {
        throw Refusal(QString("Fakturu %1 mezitím %2 jiný uživatel. Nic nebylo zaúčtováno.").arg(name, what));
    };
    // The record number alone does not prove that this is the same invoice, so the ID must match
    // too.
    if (now.deleted || now.id != chosen.id)
        refuse("smazal");
    // The first difference found words the refusal: an invoice both paid and moved is reported as
    // paid or corrected.
    if (now.zbyfa != chosen.zbyfa || now.zbyfam != chosen.zbyfam || now.zrufa != chosen.zrufa)
        refuse("uhradil nebo opravil");
    if (now.smefa != chosen.smefa || now.cfmfa != chosen.cfmfa || now.anufa != chosen.anufa ||
        now.strfa != chosen.strfa || now.cizmfa != chosen.cizmfa || now.menafa != chosen.menafa ||
        now.kursfa != chosen.kursfa)
        refuse("změnil");
    return now;
}

} // namespace obrix::posting
