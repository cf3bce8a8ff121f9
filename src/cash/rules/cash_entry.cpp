/*
 * Takes a cash document from the first empty entry to the stored row and its printed receipt. The
 * user's amounts stay in the desk's currency, and each change to them goes through recalculate(),
 * which derives the crown amounts that posting and the pre-posting check use. A run starts with
 * first() and goes on with next(), and row() joins the typed document with the desk's balance and
 * row number. storeEntry() takes the locks, checks the entry and hands it to the store rule of its
 * kind.
 */
#include "cash/rules/cash_entry.h"

#include "cash/rules/bulk_payment.h"
#include "cash/rules/entry_check.h"
#include "cash/rules/row_writer.h"
#include "cash/rules/split_document.h"
#include "cash/rules/summary_expense.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/chosen_invoice.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"

namespace obrix::cash {

using namespace posting;

namespace {

/// The lines that have an amount, under the row numbers that they will get.
template <class Line>
std::vector<Line> numbered(std::vector<Line> lines, Decimal Line::*amount, int number)
{
    // Empty lines go before the numbering, so they leave no gap: from 41, amounts of 100, 0 and 50
    // become rows 41 and 42.
    std::erase_if(lines, [amount](const Line& line) { return (line.*amount).isZero(); });
    for (Line& line : lines)
        line.cvupo = number++;
    return lines;
}

// The sides cross over: a line's expense is printed as md and its receipt as dal. An invoice line
// shows FA only once it has an invoice.
std::vector<Doklpr> printedLines(const Station& station, std::vector<Doklpr> lines)
{
    renumber(lines);
    for (Doklpr& line : lines) {
        line.prvni = true;
        line.md = line.caspov;
        line.dal = line.caspop;
        if (line.typpo == "F")
            line.konto = line.fa_id.isEmpty() ? "" : "FA";
        else if (line.ucet != 0)
            line.konto = kontoText(station, line.ucet, line.str);
    }
    return lines;
}

} // namespace

std::vector<Kind> kindsOffered(const Dod& company, const Pokl& desk)
{
    std::vector<Kind> kinds{Kind::InvoicePayment};
    if (company.ddph)
        kinds.push_back(Kind::Tax);
    kinds.push_back(Kind::Universal);
    // A desk in a foreign currency stops here, as bulk lines are in CZK.
    if (desk.cizmpo)
        return kinds;
    // Split takes the place of bulk, and with pd_roz set the summary expense is not offered
    // either.
    kinds.push_back(company.pd_roz ? Kind::Split : Kind::Bulk);
    if (company.ddph && !company.pd_roz)
        kinds.push_back(Kind::Summary);
    return kinds;
}

QDate defaultDate(Period period, QDate workingDate)
{
    // For a period of March, a working date of 5 April gives 31 March, while 5 May or 5 February
    // gives 1 March.
    if (obdobi(workingDate) == period)
        return workingDate;
    return obdobi(workingDate) == period.next() ? period.lastDay() : period.firstDay();
}

CashEntry CashEntry::first(Books& books, const Pokl& desk)
{
    if (desk.cizmpo && books.meny.find(Meny::Mena == desk.menapo).value_or(Meny{}).mnozst == 0)
        throw Refusal("Měna s označením " + desk.menapo + " není v číselníku cizích měn !");
    CashEntry start{desk, desk.cizmpo ? Kind::Universal : Kind::InvoicePayment};
    // The period comes first because the default date is worked out from it.
    start.document.obdpo = obdobi_po_por(books, desk.drupo);
    start.document.datpo = defaultDate(start.document.obdpo, books.station.datum);
    start.document.kurspo = desk.cizmpo ? masterdata::kurs_kc(books, desk.menapo) : 1;
    return start.next(books);
}

CashEntry CashEntry::next(Books& books) const
{
    // The desk is read again so that its balance and row numbers include what was stored
    // meanwhile. Amounts, lines and pre-posting start empty; the rate is carried over, but the
    // units are taken anew.
    CashEntry entry{requireDesk(books, desk.drupo),
                    kind,
                    {.obdpo = document.obdpo,
                     .oznpo = desk.drupo,
                     .datpo = document.datpo,
                     .dddpo = books.dod.row().def_ddn,
                     .menapo = desk.cizmpo ? desk.menapo : "Kč",
                     .kurspo = document.kurspo}};
    entry.takeUnits(books);
    return entry;
}

int CashEntry::rowNumber() const
{
    // Bulk and summary have a fixed side, so their number does not depend on an amount that their
    // lines may not have given yet.
    return nextRowNumber(desk, kind == Kind::Summary || (kind != Kind::Bulk && !document.caspovm.isZero()));
}

Pokladna CashEntry::row() const
{
    Pokladna row = document;
    // The letters are indexed by the order of Kind: Universal is 2 and gives U. Reordering the
    // enum would store wrong types.
    row.typpo = QLatin1Char("FDUHSR"[static_cast<int>(kind)]);
    row.cvupo = rowNumber();
    row.caspoz = desk.zustpo;
    row.caspozm = balanceBefore();
    return asRowOf(desk, row);
}

bool CashEntry::prePostingFits() const
{
    // Only the first line is compared, in CZK: an expense of 500 needs a difference of -500 there.
    return doklad.empty() || doklad.front().md - doklad.front().dal == document.caspop - document.caspov;
}

void CashEntry::recalculate(Books&)
{
    const auto inCrowns = [&](const Decimal& typed) {
        return desk.cizmpo ? convertedUnder(desk.menapo, typed, document.kurspo, units) : typed;
    };
    document.caspop = inCrowns(document.caspopm);
    document.caspov = inCrowns(document.caspovm);
}

void CashEntry::takeUnits(Books& books)
{
    units = desk.cizmpo ? unitsShownFor(books, desk.menapo) : 1;
    recalculate(books);
}

void CashEntry::setMovement(Books& books, const Decimal& movement)
{
    // A movement of -250 gives a receipt of 0 and an expense of 250, so at most one side is set.
    document.caspopm = std::max(movement, Decimal());
    document.caspovm = std::max(-movement, Decimal());
    recalculate(books);
}

void CashEntry::takeAmountFromLines(Books& books)
{
    if (kind != Kind::Bulk && kind != Kind::Summary)
        return;
    document.caspopm = kind == Kind::Bulk ? totalOf(doklph) : 0;
    document.caspovm = kind == Kind::Bulk ? 0 : totalOf(doklps);
    recalculate(books);
    // A bulk payment keeps this empty split, which clears any VAT amounts typed earlier; the tax
    // kind is carried through.
    VatSplit sum{.kind = document.dddpo};
    if (kind == Kind::Summary) {
        for (const Doklps& item : doklps)
            if (!item.scastv.isZero()) {
                const auto line = item.vat();
                sum.base0 += line.base0;
                sum.base1 += line.base1;
                sum.base2 += line.base2;
                sum.vat1 += line.vat1;
                sum.vat2 += line.vat2;
            }
        document.cfmpo = 0;
    }
    document.vat() = sum;
}

Receipt receiptOf(const Station& station, const CashEntry& entry)
{
    Receipt receipt{entry.row(), receiptFormOf(station, entry.document), entry.doklad};
    if (entry.kind == Kind::Bulk)
        receipt.lines = numbered(entry.doklph, &Doklph::uhrada, entry.rowNumber());
    else if (entry.kind == Kind::Summary)
        receipt.lines = numbered(entry.doklps, &Doklps::scastv, entry.rowNumber());
    else if (entry.kind == Kind::Split)
        receipt.lines = printedLines(station, entry.doklpr);
    return receipt;
}

void vstpoklu(Books& books, const CashEntry& entry, const PostingLocks& locks)
{
    books.transaction([&] {
        requireStorable(books, entry);
        // Posting needs the row that the store returns, since entry.row() has no ID yet.
        const Pokladna row = vstpoklp(books, entry.row(), locks);
        if (!entry.doklad.empty())
            postPayment(books, Payment::of(row), entry.doklad, row.obdpo, locks);
    });
}

void vstpoklf(Books& books, const CashEntry& entry, const Faktury& invoice, const Settlement& settlement,
              const PostingLocks& locks)
{
    books.transaction([&] {
        requireStorable(books, entry);
        posting::rereadChosen(books, invoice);
        requireManualTolerance(books, settlement);
        const Pokladna row = vstpoklp(books, entry.row(), locks);
        settle(books, Payment::of(row), invoice, settlement, row.obdpo, locks);
    });
}

void storeEntry(Books& books, const CashEntry& entry)
{
    // The locks are taken before the transaction and outlive it. Bulk and split documents can pay
    // invoices, so they ask for the wider set.
    const PostingLocks locks = zamkni_hkf(books, entry.kind == Kind::Bulk || entry.kind == Kind::Split ? "PF" : "P");
    books.transaction([&] {
        requireStorable(books, entry);
        switch (entry.kind) {
        case Kind::InvoicePayment:
            vstpoklp(books, entry.row(), locks);
            return;
        case Kind::Tax:
        case Kind::Universal:
            return vstpoklu(books, entry, locks);
        case Kind::Bulk:
            return vstpoklh(books, entry.document, entry.doklph, locks);
        case Kind::Summary:
            return vstpokls(books, entry.document, entry.doklps, locks);
        case Kind::Split:
            return uloz_poklr(books, entry.row(), entry.doklpr, locks);
        }
    });
}

} // namespace obrix::cash
