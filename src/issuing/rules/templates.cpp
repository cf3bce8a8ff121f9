/*
 * Picks the stored goods invoice copies that may serve as a template and pours a chosen one into
 * the open document. The new content is built beside that document and replaces it in one move,
 * after the fields it has to keep were copied across.
 */
#include "issuing/rules/templates.h"

#include "issuing/rules/goods_invoice.h"

namespace obrix::issuing {

std::vector<Opisy> templateCopies(Books& books, qint64 partner, const QString& search)
{
    Query<Opisy> copies = books.opisy.where(Opisy::Dru == "F");
    if (partner != 0)
        copies = copies.where(Opisy::Ocfm == partner);
    const QString wanted = search.trimmed().toUpper();
    std::vector<Opisy> found;
    copies.forEach([&](const Opisy& copy) {
        if (wanted.isEmpty() || copy.ozbozi.toUpper().contains(wanted))
            found.push_back(copy);
    });
    return found;
}

void takeTemplate(Books& books, IssuedDocument& document, const Opisy& copy)
{
    IssuedDocument taken = documentOf(copy);
    taken.fakp = document.fakp;
    taken.datpl = document.datpl;
    taken.datvy = document.datvy;
    taken.datod = document.datod;
    taken.lltxt = document.lltxt;
    taken.iopisy = document.iopisy;
    taken.pricesWithVat = document.pricesWithVat;
    taken.roundedAs = document.roundedAs;
    // A short copy is filled up with blank rows; one that has more than `blankRows` keeps them
    // all.
    if (taken.items.size() < blankRows)
        taken.items.resize(blankRows);
    if (taken.isCzk())
        taken.pp_kurs = 1;
    chooseKind(books, taken, taken.lltypp);
    document = std::move(taken);
}

} // namespace obrix::issuing
