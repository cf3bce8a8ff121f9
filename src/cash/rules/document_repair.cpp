#include "cash/rules/document_repair.h"

#include "cash/rules/row_writer.h"
#include "cash/rules/split_document.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/payment.h"
#include "posting/rules/payment_repair.h"
#include "posting/rules/repair_copy.h"
#include "posting/rules/vat_balance.h"

namespace obrix::cash {

using posting::Payment;

namespace {

/// A document in crowns holds nothing in a currency. A desk kept in a currency counts every row of its own by the
/// amounts in that currency, though, and the entry wrote a crown row's as its crowns: there it keeps them so, and its
/// balance before in the currency, so that the row counts as much after the repair as the desk's recount makes of it.
void clearCurrencyOfCrownRow(Pokladna& row, const Pokladna& old, const Pokl& desk)
{
    if (row.cizmpo)
        return;
    row.kurspo = 1;
    if (desk.cizmpo) {
        row.menapo = "Kč";
        row.caspozm = old.caspozm;
        std::tie(row.caspopm, row.caspovm, row.zbypom) = std::tie(row.caspop, row.caspov, row.zbypo);
        return;
    }
    row.caspozm = row.caspopm = row.caspovm = row.zbypom = 0;
    row.menapo.clear();
}

QString currencyOfDocument(const Pokladna& row)
{
    return row.cizmpo ? row.menapo.trimmed() : "Kč";
}

/// A desk's balance in its currency is summed from its documents' amounts in that currency: a repair keeps a document
/// in the desk's currency, though it may bring back one that had left it.
void requireDeskCurrency(Books& books, const Pokladna& old, const Pokladna& repaired)
{
    const Pokl desk = requireDesk(books, repaired.oznpo);
    const QString currency = currencyOfDocument(repaired);
    if (currency != currencyOf(desk) && currency != currencyOfDocument(old))
        throw Refusal("Doklad v " + currency + " nelze uložit do pokladny " + desk.drupo + ", která je vedena v " +
                          currencyOf(desk) + ".",
                      Refusal::Style::Stop);
}

/// With two number series a document keeps the series of its number: a receipt takes no expense, nor an expense a
/// receipt. The series may have been parted while the repair was open.
void requireOwnSeries(Books& books, const Pokladna& old, const Pokladna& repaired)
{
    const Pokl desk = requireDesk(books, repaired.oznpo);
    if (desk.cispo || (old.caspop.isZero() && old.caspov.isZero()))
        return;
    const bool wasReceipt = !old.caspop.isZero();
    const bool gains = wasReceipt ? !repaired.caspov.isZero() || !repaired.caspovm.isZero()
                                  : !repaired.caspop.isZero() || !repaired.caspopm.isZero();
    if (gains)
        throw Refusal("Pokladna " + desk.drupo + " čísluje příjmy a výdaje zvlášť: " +
                          (wasReceipt ? "příjmový doklad nelze změnit na výdajový."
                                      : "výdajový doklad nelze změnit na příjmový."),
                      Refusal::Style::Stop);
}

bool amountsDiffer(const Pokladna& old, const Pokladna& row)
{
    return row.caspop != old.caspop || row.caspov != old.caspov ||
           (row.cizmpo && (row.caspopm != old.caspopm || row.caspovm != old.caspovm));
}

/// The journal takes a document with a receipt for a receipt, while the desk's balance moves by the difference: a
/// repair of the amounts leaves it a receipt or an expense, in crowns and in its currency.
void requireOneSide(const Pokladna& old, const Pokladna& repaired)
{
    const bool bothSides = (!repaired.caspop.isZero() && !repaired.caspov.isZero()) ||
                           (!repaired.caspopm.isZero() && !repaired.caspovm.isZero());
    if (bothSides && amountsDiffer(old, repaired))
        throw Refusal("Doklad nemůže mít příjem i výdej zároveň.", Refusal::Style::Stop);
}

/// Makes the desk's later rows, and its balance, continue from that row. They take their balance before and nothing
/// else. A desk in crowns has its balance in crowns as its currency one; in a desk kept in a currency each row moves
/// that by its amounts in the currency, as the desk's recount counts them, a crown row's too.
void rechainAfter(Books& books, const Pokladna& old, const Pokladna& repaired)
{
    const Pokl desk = requireDesk(books, repaired.oznpo);
    const auto inCurrency = [](const Pokladna& row) { return row.caspopm - row.caspovm; };
    Decimal balance = repaired.caspoz + repaired.caspop - repaired.caspov;
    Decimal currencyBalance = desk.cizmpo ? old.caspozm + inCurrency(repaired) : balance;
    books.pokladna.where(Pokladna::Oznpo == repaired.oznpo && after(repaired)).edit([&](Pokladna& row) {
        if (!row.idh.isEmpty()) {
            row.caspoz = row.caspozm = 0;
            return;
        }
        row.caspoz = balance;
        row.caspozm = currencyBalance;
        balance += row.caspop - row.caspov;
        currencyBalance = desk.cizmpo ? currencyBalance + inCurrency(row) : balance;
    });
    books.pokl.edit(desk, [&](Pokl& row) {
        row.zustpo = balance;
        row.zustmpo = currencyBalance;
    });
}

} // namespace

QString changeType(Books& books, const Pokladna& row, const QString& letter)
{
    const bool isKnown = letter == "F" || letter == "D" || letter == "U";
    const Pokladna stored = books.pokladna.read(row.recno);
    if (stored.deleted)
        return isKnown ? letter : "U";
    if (!stored.hlav && !isKnown)
        return stored.typpo;
    Pokladna changed = stored;
    changed.typpo = stored.hlav ? "R" : stored.cddpo != 0 ? "D" : letter;
    try {
        return books.pokladna.update(stored, changed).typpo;
    } catch (const Refusal&) {
        return stored.typpo;
    }
}

void repairDocument(Books& books, const Pokladna& shown, Pokladna repaired, const posting::PostingLocks&,
                    std::optional<int> units)
{
    if (repaired.cizmpo && repaired.kurspo < 0)
        throw Refusal(masterdata::negativeRate);
    if (repaired.typpo != "D") {
        repaired.vat() = VatSplit();
        repaired.ddpriz = 0;
        repaired.ddobdpo = {};
    }

    books.transaction([&] {
        const Pokladna old = books.pokladna.read(shown.recno);
        if (old.deleted || old.zbypo != shown.zbypo || old.zbypom != shown.zbypom || amountsDiffer(shown, old))
            throw Refusal("Doklad mezitím změnil jiný uživatel. Oprava nebyla uložena.", Refusal::Style::Stop);
        clearCurrencyOfCrownRow(repaired, old, requireDesk(books, repaired.oznpo));
        posting::settleWhenNothingOpen(repaired);
        requireDeskCurrency(books, old, repaired);
        if (units && repaired.cizmpo)
            posting::requireUnitsAsShown(books, repaired.menapo, *units, repaired.kurspo,
                                         {repaired.caspopm, repaired.caspovm, repaired.zbypom});
        requireOwnSeries(books, old, repaired);
        requireOneSide(old, repaired);
        // Only a document in crowns of a VAT payer may become a tax document; one that already is keeps its VAT.
        if (repaired.typpo == "D" && old.typpo != "D" && (repaired.cizmpo || !posting::isVatPayer(books)))
            throw Refusal(repaired.cizmpo ? "Doklad v cizí měně nelze změnit na daňový doklad." : posting::notVatPayer,
                          Refusal::Style::Stop);
        // The VAT return counts a tax document by its kind, which another station may have removed since the form
        // offered it; a tax document keeps the kind its entry took.
        if (repaired.typpo == "D" && (old.typpo != "D" || repaired.dddpo != old.dddpo) &&
            !posting::isKnownTaxKind(books, repaired.dddpo))
            throw Refusal(posting::unbalancedVat, Refusal::Style::Passing);
        books.pokladna.update(shown, repaired);
        const Pokladna stored = books.pokladna.read(shown.recno);
        posting::relabelLines(books, Payment::of(old), Payment::of(stored));
        if (stored.idh.isEmpty() && amountsDiffer(shown, stored))
            rechainAfter(books, old, stored);
        recountHeader(books, stored);
    });
}

} // namespace obrix::cash
