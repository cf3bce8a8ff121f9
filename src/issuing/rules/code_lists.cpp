/*
 * Gives numbers to a price list that has none, and lists invoice types and tax kinds as pairs of a
 * caption to show and the code to keep.
 */
#include "issuing/rules/code_lists.h"

namespace obrix::issuing {

void numberPriceList(Books& books)
{
    books.transaction([&] {
        // One numbered item is enough to leave the whole list alone, so existing numbers are not
        // overwritten and a second call changes nothing once numbers were given.
        if (books.ccenik.where(Ccenik::Ccis > 0).exists())
            return;
        // The row with record number 7 gets item number 7; the limit also keeps the cast to int
        // within range.
        for (const RecordNumber recno : books.ccenik.all().recordNumbers())
            if (recno <= lastItemNumber)
                books.ccenik.edit(recno, [recno](Ccenik& item) { item.ccis = static_cast<int>(recno); });
    });
}

std::vector<std::pair<QString, QString>> customerInvoiceTypes(Books& books)
{
    std::vector<std::pair<QString, QString>> types;
    for (const Drufakt& type :
         books.drufakt.where(Drufakt::Smefa == "O" && Drufakt::Zrusena == false).orderBy(Drufakt::Drufa).rows())
        types.emplace_back(type.drufa + " - " + type.nazfa, type.drufa);
    return types;
}

std::vector<std::pair<QString, QString>> saleTaxKinds(Books& books)
{
    std::vector<std::pair<QString, QString>> kinds;
    for (const Dandok& kind : books.dandok.where(Dandok::Smedd == "P").orderBy(Dandok::Drudd).rows())
        kinds.emplace_back(kind.drudd + " - " + kind.nazdd, kind.drudd);
    return kinds;
}

} // namespace obrix::issuing
