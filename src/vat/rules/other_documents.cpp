#include "vat/rules/other_documents.h"

#include "framework/values/errors.h"
#include "posting/rules/vat_balance.h"

namespace obrix::vat {

Danej storeOtherDocument(Books& books, const Danej& row, const std::optional<Danej>& shown)
{
    return books.transaction([&] {
        if (row.obdobi1 != row.obdobi2 && row.ddpriz != 0)
            throw Refusal(intervalOnlyRegular, Refusal::Style::Stop);
        // The return counts a record by its kind, which another station may have removed since the form offered it.
        const bool keepsKind = shown && shown->drudd == row.drudd;
        if (!keepsKind && !posting::isKnownTaxKind(books, row.drudd))
            throw Refusal(posting::unbalancedVat, Refusal::Style::Stop);
        if (!shown)
            return books.danej.append(row);
        if (books.danej.read(shown->recno).deleted)
            refuseDeletedMeanwhile();
        // What another station changed meanwhile stays, unless the user changed it too; the two together must still
        // make a record that a return claims.
        books.danej.update(*shown, row);
        const Danej stored = books.danej.read(shown->recno);
        if (stored.obdobi1 > stored.obdobi2 || (stored.obdobi1 != stored.obdobi2 && stored.ddpriz != 0))
            throw Refusal(changedMeanwhile, Refusal::Style::Stop);
        return stored;
    });
}

} // namespace obrix::vat
