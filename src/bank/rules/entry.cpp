/*
 * Prepares a bank item while it is typed in and stores it, alone or with the settlement of an
 * invoice. An entry begins with first or next; convert then derives the crowns and remainders, and
 * has to run again after a change of amount, rate or units. vstbanku and vstbankf check the entry
 * and write the item and its postings in one transaction, under locks that the caller passes in.
 */
#include "bank/rules/entry.h"

#include "bank/rules/entry_check.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/bank_items.h"
#include "posting/rules/chosen_invoice.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"

namespace obrix::bank {

using namespace posting;

namespace {

Platby blankItem(Books& books, const Uctyb& account)
{
    return {.obdpl = obdobi_pl_por(books, account.druuc),
            .banpl = account.druuc,
            .datpl = books.station.datum,
            .anupl = account.uctuc,
            .strpl = books.station.cfstr ? account.struc : 0,
            .typpl = "F",
            .cizmpl = account.cizmuc,
            .menapl = account.cizmuc ? account.menauc : "Kč",
            .kurspl = 1,
            .uzivatel = books.station.uz_cislo};
}

} // namespace

BankEntry BankEntry::first(Books& books, const Uctyb& account)
{
    // Only the last three digits of `cisuc` are offered: 1015 gives statement 15.
    BankEntry entry{account, account.cisuc % 1000, blankItem(books, account)};
    if (account.cizmuc) {
        const auto currency = books.meny.find(Meny::Mena == account.menauc);
        // A currency listed with a quantity of 0 is refused like a missing one.
        if (!currency || currency->mnozst == 0)
            throw Refusal("Měna s označením " + account.menauc + " není v číselníku cizích měn !");
        entry.item.kurspl = currency->kurs;
    }
    entry.takeUnits(books);
    return entry;
}

BankEntry BankEntry::next(Books& books) const
{
    // The card is read again because its balance may have changed since this entry began. The
    // confirmed pre-posting is not carried over.
    BankEntry entry{books.uctyb.read(account.recno), statement, blankItem(books, account)};
    entry.item.obdpl = item.obdpl;
    entry.item.datpl = item.datpl;
    entry.item.typpl = item.typpl;
    entry.item.kurspl = item.kurspl;
    entry.takeUnits(books);
    return entry;
}

void BankEntry::convert(Books&)
{
    // A blank rate counts as 1, so that it does not turn the crowns into zero.
    if (item.kurspl.isZero())
        item.kurspl = 1;
    item.caspl = item.cizmpl ? convertedUnder(item.menapl, item.casplm, item.kurspl, units) : item.casplm;
    // Nothing of the item is settled yet, so the remainders equal the full amounts.
    item.zbypl = item.caspl;
    item.zbyplm = item.casplm;
}

void BankEntry::takeUnits(Books& books)
{
    units = item.cizmpl ? unitsShownFor(books, item.menapl) : 1;
    convert(books);
}

void BankEntry::takeOver(Books& books, const Faktury& invoice)
{
    item.adrpl = invoice.ad1fa.left(Platby::Adrpl.field().width);
    item.uctpl = invoice.uctfa;
    // The amount has to be in the item's currency. An invoice in that currency gives its open
    // amount directly; for any other, the open crowns are converted into it at the item's rate.
    if (!item.cizmpl)
        item.casplm = invoice.zbyfa;
    else if (invoice.cizmfa && invoice.menafa == item.menapl)
        item.casplm = invoice.zbyfam;
    else
        item.casplm = convertedUnder(">" + item.menapl, invoice.zbyfa, item.kurspl, units);
    // Paying a supplier takes money out: an open 500 becomes -500. The sign is turned before
    // convert(), so that the crowns and remainders get it too.
    if (bookOfSide(invoice.smefa) == Book::Suppliers)
        item.casplm = -item.casplm;
    convert(books);
}

PrePosting BankEntry::proposal(Books& books, const std::optional<Allocation>& target) const
{
    return prePostPayment(books, Payment::of(item), item.caspl, target);
}

bool BankEntry::prePostingFits() const
{
    // The first line has to carry the whole item: for `caspl` -500, `md` 0 and `dal` 500 fit.
    return doklad.empty() || doklad.front().md - doklad.front().dal == item.caspl;
}

void rememberStatement(Books& books, const BankEntry& entry)
{
    // Sets the one field on the stored card, so that the entry's older copy does not overwrite its
    // balance.
    books.uctyb.edit(entry.account, [&](Uctyb& account) { account.cisuc = entry.statement; });
}

void vstbanku(Books& books, const BankEntry& entry, const PostingLocks& locks)
{
    books.transaction([&] {
        requireStorable(books, entry);
        // The posting uses the item as stored, since `entry.item` still lacks its ID and line
        // number.
        const Platby item = vstbankp(books, entry.item, entry.statement, locks);
        if (!entry.doklad.empty())
            postPayment(books, Payment::of(item), entry.doklad, item.obdpl, locks);
    });
}

void vstbankf(Books& books, const BankEntry& entry, const Faktury& invoice, const Settlement& settlement,
              const PostingLocks& locks)
{
    books.transaction([&] {
        requireStorable(books, entry);
        // The invoice and the tolerance are checked before the item is written, as settle() relies
        // on both.
        posting::rereadChosen(books, invoice);
        requireManualTolerance(books, settlement);
        const Platby item = vstbankp(books, entry.item, entry.statement, locks);
        settle(books, Payment::of(item), invoice, settlement, item.obdpl, locks);
    });
}

} // namespace obrix::bank
