/*
 * Reads a credit note's state for its dialog and writes the user's edits back to the stored
 * invoice. Showing an unverified note and storing a verified one use the same period rule, so both
 * agree for the same date. The writers set only their own fields within the stored row.
 */
#include "invoices/rules/invoice_notes.h"

#include "posting/rules/book.h"

namespace obrix::invoices {

Period claimPeriod(const Faktury& invoice, const QDate& date)
{
    const Period dated = date.isValid() ? obdobi(date) : Period();
    // An invalid date leaves the invoice's own period. A March invoice verified in May gives May;
    // one verified in February gives March.
    return !dated.isEmpty() && dated > invoice.obdfa ? dated : invoice.obdfa;
}

CreditNoteState CreditNoteState::of(const Faktury& invoice, const QDate& today)
{
    if (invoice.dobropis == static_cast<int>(CreditNote::Unverified))
        return {CreditNote::Unverified, today, claimPeriod(invoice, today)};
    // A number outside 0 to 2 is drawn to the nearer end, so 5 reads as Verified.
    return {static_cast<CreditNote>(std::clamp(invoice.dobropis, 0, 2)), invoice.dobrop_d,
            invoice.ddobdfa.isEmpty() ? invoice.obdfa : invoice.ddobdfa};
}

void storeCreditNote(Books& books, const Faktury& invoice, const CreditNoteState& chosen)
{
    Faktury row = invoice;
    const Lock held = books.faktury.lock(row);
    books.faktury.editExisting(row, [&](Faktury& stored) {
        stored.dobropis = static_cast<int>(chosen.state);
        const bool isVerified = chosen.state == CreditNote::Verified;
        stored.dobrop_d = isVerified ? chosen.date : QDate();
        const Period claimed = isVerified ? claimPeriod(stored, chosen.date) : stored.obdfa;
        const bool isLater = claimed != stored.obdfa;
        // Kept blank when it equals the invoice's own period, which is how CreditNoteState::of
        // reads a blank one.
        stored.ddobdfa = isLater ? claimed : Period();
        stored.ddpriz = isLater ? 1 : 0;
    });
}

void storeNotes(Books& books, const Faktury& invoice, const InvoiceNotes& notes)
{
    Faktury row = invoice;
    const Lock held = books.faktury.lock(row);
    books.faktury.editExisting(row, [&](Faktury& stored) {
        stored.tip = notes.tip;
        if (posting::bookOfSide(stored.smefa) == posting::Book::Customers) {
            stored.blok = notes.block;
            stored.pozn = notes.receivableNote;
        }
    });
}

void storeBlock(Books& books, const Faktury& invoice, const QString& block)
{
    books.faktury.editExisting(invoice, [&](Faktury& stored) { stored.blok = block; });
}

QStringList blockCodes(Books& books)
{
    QStringList codes{QString()};
    // The blank entry stays first, and a repeated code is listed once.
    for (const Blokypoh& block : books.blokypoh.all().orderBy(Blokypoh::Drubl).rows())
        if (!block.drubl.isEmpty() && !codes.contains(block.drubl))
            codes.push_back(block.drubl);
    return codes;
}

} // namespace obrix::invoices
