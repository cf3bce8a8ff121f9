/*
 * Gives the office a second set of books in a folder of its own, enters a month's cash documents
 * there and merges them back. setUpWorkshop() has to run first: it puts the same desk row into
 * both sets of books and writes the folder's name into the office's settings, where
 * mergeWorkshopMonth() later looks it up. The documents are posted as they are stored, so the
 * merge takes over finished ones. The loaded company settings are switched to the workshop for its
 * work and back to the office before the merge.
 */
#include "support/sample/workshop.h"

#include "admin/rules/branch_merge.h"
#include "cash/rules/cash_entry.h"
#include "framework/data/company_settings.h"
#include "framework/data/dictionary.h"
#include "framework/data/shipped.h"
#include "posting/rules/payment_closing.h"
#include "posting/rules/pre_posting.h"
#include "support/books/company.h"

#include <QDir>

namespace obrix::test {
namespace {

/// The folder into which the office unpacks the workshop's books.
const QString workshopFolder = QStringLiteral("DILNA");
const QString workshopDesk = QStringLiteral("P2");
constexpr int workshopCash = 21120, workshopCentre = 1;

// Both books take their row from here, so the desk's accounts agree on the two sides when its
// documents are merged.
Pokl deskOfWorkshop()
{
    return {.drupo = workshopDesk,
            .nazpo = "Pokladna dílny",
            .uctpo = workshopCash,
            .ud1pop = 34310,
            .ud2pop = 34320,
            .ud1pov = 34310,
            .ud2pov = 34320,
            .prepop = 60400,
            .prepov = 50100,
            .stapop = 39510,
            .stapov = 39520,
            .menapo = "Kč"};
}

void addDesk(Books& books)
{
    // The account is added only where the chart lacks it, so books that already hold 21120 do not
    // get it twice.
    if (!books.anucty.find(Anucty::Aucet == workshopCash))
        books.anucty.append({.aucet = workshopCash, .anazev = "Pokladna dílny"});
    books.pokl.append(deskOfWorkshop());
}

/// Stores a document of the workshop's desk as its cash entry does, posted as proposed.
void storeAtWorkshop(Books& workshop, cash::CashEntry& entry, int counter)
{
    // The payment is read from the entry's row, so the amounts have to be recalculated before the
    // posting is proposed over them.
    entry.recalculate(workshop);
    const posting::Payment payment = posting::Payment::of(entry.row());
    entry.doklad = prePostPayment(workshop, payment, payment.amount, posting::Allocation{counter, workshopCentre});
    storeEntry(workshop, entry);
}

} // namespace

void setUpWorkshop(Books& office)
{
    Station& station = office.station;
    makeCompanyFolder(station, workshopFolder);
    {
        // The block ends the workshop's books before the office's own rows are written.
        Books workshop(office.zq, workshopFolder);
        writeFirstSettings(workshop, office.dod.row().dna1);
        const Dod company = office.dod.row();
        workshop.transaction([&] {
            workshop.dod.edit([&](Dod& dod) {
                // All six dates take the office's dobdp, even where the office's own six differ
                // from one another.
                dod.dobd = dod.dobdp = dod.dobdb = dod.dobdd = dod.dobdo = dod.dobdu = company.dobdp;
                // The workshop keeps the office's year whatever day the clock shows.
                dod.dobdu1 = company.dobdu1;
                dod.dobdu2 = company.dobdu2;
                dod.dobds1 = company.dobds1;
                dod.dobds2 = company.dobds2;
                dod.dico = company.dico;
                dod.ddic = company.ddic;
                dod.dsd1 = company.dsd1;
                dod.dsd2 = company.dsd2;
                dod.dstr = true;
            });
            // The office has to hold centre 1 already. Its row is copied because storeAtWorkshop()
            // allocates every posting to that centre.
            workshop.str.append(office.str.find(Str::Scis == workshopCentre).value());
            addDesk(workshop);
        });
    }
    office.transaction([&] {
        addDesk(office);
        // Only the office's row gets this mark; the workshop's stays as deskOfWorkshop() made it.
        office.pokl.where(Pokl::Drupo == workshopDesk).edit([](Pokl& desk) { desk.imp_ano = true; });
        office.dodn.edit([&](Dodn& settings) { settings.imp_fld = workshopFolder; });
    });
    // Loaded after the transaction, so that the import folder just written is among the settings.
    loadCompanySettings(office);
}

void workAtWorkshop(Books& workshop, Period month, bool closes)
{
    const Pokl desk = workshop.pokl.find(Pokl::Drupo == workshopDesk).value();
    // The 8th and the 22nd exist in every month, so both dates are valid for any period.
    const QDate sold(month.year(), month.month(), 8), bought(month.year(), month.month(), 22);

    cash::CashEntry offcuts = cash::CashEntry::first(workshop, desk);
    offcuts.kind = cash::Kind::Tax;
    offcuts.document.datpo = sold;
    offcuts.document.nazpo = "Prodej odřezků";
    offcuts.document.dddpo = "B6";
    // The amount depends on the month, which tells the sales of different months apart. For March
    // the base is 500 + 3 * 50 = 650, the tax 130 and the total 780.
    offcuts.document.caspo2 = 500 + month.month() * 50;
    offcuts.document.danpo2 = offcuts.document.caspo2 * Decimal::fromScaled(20, 2);
    offcuts.document.caspopm = offcuts.document.caspo2 + offcuts.document.danpo2;
    storeAtWorkshop(workshop, offcuts, 60400);

    // The desk is read anew, since storing the first entry may have changed its row.
    cash::CashEntry glue = cash::CashEntry::first(workshop, workshop.pokl.read(desk.recno));
    glue.kind = cash::Kind::Universal;
    glue.document.datpo = bought;
    glue.document.nazpo = "Lepidlo a brusivo";
    glue.document.caspovm = 300;
    storeAtWorkshop(workshop, glue, 50100);

    // Closing comes last, so that it covers both documents of the month.
    if (closes)
        posting::closePayments(workshop, posting::Book::Cash, month, {});
}

int mergeWorkshopMonth(Books& office, Period month, bool closes)
{
    {
        Books workshop(office.zq, workshopFolder);
        loadCompanySettings(workshop);
        workAtWorkshop(workshop, month, closes);
    }
    loadCompanySettings(office);
    // The folder comes from the office's settings and not from the constant, so the merge also
    // depends on what setUpWorkshop() stored.
    Books branch(office.zq, office.dodn.row().imp_fld);
    admin::requireBranchBooks(branch);
    return admin::mergeBranch(office, branch).cash;
}

} // namespace obrix::test
