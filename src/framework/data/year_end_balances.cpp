/*
 * Works out what desks, accounts and invoices stood at, either forwards from an opening plus its
 * movements or backwards from a current balance less the new year's movements. Bank items are
 * summed row by row, cash documents in SQL. For a desk or account kept in crowns the currency
 * balance is set to the crown one instead of being summed separately. Only rechainDesk writes to a
 * table; TakenFromInvoices collects its sums once, in its constructor, and answers from them.
 */
#include "framework/data/year_end_balances.h"

#include "framework/store/sql.h"

namespace obrix::inline data {

std::map<QString, CrownsAndCurrency> bankMovementsFrom(const Table<Platby>& items, Period first)
{
    std::map<QString, CrownsAndCurrency> moved;
    if (!items.exists())
        return moved;
    items.where(Platby::Obdpl >= first).forEach([&](const Platby& item) {
        // An account's first item creates its entry with zero sums. An account without items gets
        // no entry, which yearEndBalance reads as no movement.
        CrownsAndCurrency& account = moved[item.banpl];
        account.crowns += item.caspl;
        if (item.cizmpl)
            account.currency += item.casplm;
    });
    return moved;
}

CrownsAndCurrency yearEndBalance(const Uctyb& oldAccount, const std::map<QString, CrownsAndCurrency>& newYearMovements)
{
    const auto found = newYearMovements.find(oldAccount.druuc);
    const CrownsAndCurrency moved = found == newYearMovements.end() ? CrownsAndCurrency() : found->second;
    // With 1500 on the account now and 200 moved in the new year, the old year ended with 1300.
    // Movements out are negative and so are added back.
    const Decimal crowns = oldAccount.zustuc - moved.crowns;
    return {crowns, oldAccount.cizmuc ? oldAccount.zustmuc - moved.currency : crowns};
}

CrownsAndCurrency yearEndBalance(const Pokl& oldDesk, const Table<Pokladna>& oldDocuments, Period first)
{
    // No last period is given, so every document from `first` on is taken out of the balance.
    const CrownsAndCurrency moved = deskMovements(oldDocuments, oldDesk.drupo, first, std::nullopt);
    const Decimal crowns = oldDesk.zustpo - moved.crowns;
    return {crowns, oldDesk.cizmpo ? oldDesk.zustmpo - moved.currency : crowns};
}

CrownsAndCurrency deskMovements(const Table<Pokladna>& documents, const QString& desk, Period first,
                                std::optional<Period> last)
{
    CrownsAndCurrency moved;
    if (!documents.exists())
        return moved;
    const auto periods = last ? between(Pokladna::Obdpo, first, *last) : Pokladna::Obdpo >= first;
    // Idh is filled in on the lines of a split document, and the condition drops them. Counted
    // beside its header, a document of 1000 split into 600 and 400 would move 2000.
    Sql("SELECT sum(CASPOP) - sum(CASPOV), sum(CASPOPM) - sum(CASPOVM) FROM documents")
        .with("documents", documents.where(Pokladna::Oznpo == desk && periods && Pokladna::Idh == ""))
        .forEach([&](const SqlRow& row) {
            moved.crowns = row.get(0, Pokladna::Caspop);
            moved.currency = row.get(1, Pokladna::Caspopm);
        });
    return moved;
}

CrownsAndCurrency accountBalance(const Uctyb& account, const Table<Platby>& items, Period first, Period last)
{
    // Starts from the opening of the year, not from the stored current balance, so an error in the
    // latter is not carried on.
    CrownsAndCurrency balance{account.poc_rok, account.poc_rokm};
    if (items.exists())
        items.where(Platby::Banpl == account.druuc && between(Platby::Obdpl, first, last))
            .forEach([&](const Platby& item) {
                balance.crowns += item.caspl;
                if (item.cizmpl)
                    balance.currency += item.casplm;
            });
    // Replaces whatever POC_ROKM and the items gave: an opening of 100 with items of 50 and -30
    // ends as 120 in both.
    if (!account.cizmuc)
        balance.currency = balance.crowns;
    return balance;
}

namespace {

/// The desk's documents as `documents`, each with the balance before it and after it, in crowns and in the desk's
/// currency, from the openings bound as the first two values. The balance in the currency of a crown desk is its crown
/// one. `select` picks from them as `chain`, and `where` among them.
Sql overChain(bool foreign, const QString& select, const QString& where = {})
{
    // A crown desk runs the same query with its crown amounts in both places, so the callers need
    // no second case.
    const QString currency = foreign ? "CASPOPM - CASPOVM" : "CASPOP - CASPOV";
    // The window ends one row before the current one, so its sum is what the earlier documents
    // moved. The first document has an empty window, whose NULL sum becomes 0. Opening with 100,
    // movements of 50, -30 and -140 give 100, 150 and 120 before, and 150, 120 and -20 after. The
    // outer SELECT exists because `after` builds on the column `before` of the inner one. Amounts
    // enter only through the two question marks; `select` and `where` are joined in as text.
    return Sql::ofCheckedNames(
        select +
        " FROM (SELECT recno, CASPOZ, CASPOZM, before, currencyBefore, moved, currencyMoved, "
        "before + moved AS after, currencyBefore + currencyMoved AS currencyAfter FROM (SELECT recno, CASPOZ, "
        "CASPOZM, CASPOP - CASPOV AS moved, " +
        currency +
        " AS currencyMoved, ? + coalesce(sum(CASPOP - CASPOV) OVER running, 0) AS before, ? + coalesce(sum(" +
        currency +
        ") OVER running, 0) AS currencyBefore FROM documents WINDOW running AS (ORDER BY recno ROWS BETWEEN "
        "UNBOUNDED PRECEDING AND 1 PRECEDING))) AS chain" +
        where);
}

} // namespace

DeskRecount rechainDesk(Table<Pokladna>& documents, const Pokl& desk, const CrownsAndCurrency& opening, Period first,
                        Period last)
{
    // The balance starts as the opening and is already the result when there are no documents.
    DeskRecount recount{.balance = {opening.crowns, desk.cizmpo ? opening.currency : opening.crowns}};
    if (!documents.exists())
        return recount;
    const auto ofDesk =
        documents.where(Pokladna::Oznpo == desk.drupo && between(Pokladna::Obdpo, first, last) && Pokladna::Idh == "");
    // Each call builds a fresh query from recount.balance, which must still hold the opening then.
    // Crowns are bound first and currency second, in the order of the question marks.
    const auto chain = [&](const QString& select, const QString& where = {}) {
        Sql sql = overChain(desk.cizmpo, select, where);
        sql.with("documents", ofDesk).bind(Pokladna::Caspoz, recount.balance.crowns);
        sql.bind(Pokladna::Caspozm, recount.balance.currency);
        return sql;
    };
    // One transaction holds the comparison, the writes and the final sums, so all three rest on
    // the same documents.
    documents.transaction([&] {
        // Only the balance before each document changes, and only where it does not follow from the one before: the
        // rows compared and written hold that alone.
        std::vector<std::pair<Pokladna, Pokladna>> moved;
        // The chain is built from the movements and not from the stored balances, so one pass
        // finds every wrong row, even when an early document shifts all later ones. The rows are
        // collected first and written after the query has ended.
        chain("SELECT recno, CASPOZ, CASPOZM, before, currencyBefore",
              " WHERE CASPOZ <> before OR CASPOZM <> currencyBefore ORDER BY recno")
            .forEach([&](const SqlRow& row) {
                moved.push_back({{.caspoz = row.get(1, Pokladna::Caspoz),
                                  .caspozm = row.get(2, Pokladna::Caspozm),
                                  .recno = row.integer(0)},
                                 {.caspoz = row.get(3, Pokladna::Caspoz),
                                  .caspozm = row.get(4, Pokladna::Caspozm),
                                  .recno = row.integer(0)}});
            });
        for (const auto& [stored, chained] : moved)
            documents.update(stored, chained);
        // A document that is below zero in both crowns and currency counts once. Without documents
        // the sums would be NULL, hence coalesce. The updates above do not affect this result,
        // since it does not use the stored balances.
        chain("SELECT coalesce(sum(after < 0 OR currencyAfter < 0), 0), coalesce(sum(moved), 0), "
              "coalesce(sum(currencyMoved), 0)")
            .forEach([&](const SqlRow& row) {
                recount.overdrawn = int(row.integer(0));
                // The opening plus all movements is the balance after the last document: 100 and
                // -120 give -20.
                recount.balance.crowns += row.get(1, Pokladna::Caspop);
                recount.balance.currency += row.get(2, Pokladna::Caspopm);
            });
    });
    return recount;
}

namespace {

QString invoicePlaceOf(const QString& side, Period period, const QString& type, qint64 number)
{
    // The separators keep the parts apart: type "F" with number 12 and type "F1" with number 2
    // would otherwise both end in "F12". The constructor and of() must build the key alike, which
    // is why both call this.
    return side + u'|' + period.toString() + u'|' + type.trimmed() + u'|' + QString::number(number);
}

} // namespace

TakenFromInvoices::TakenFromInvoices(const std::vector<Plafa>& pairings,
                                     const std::function<bool(const Plafa&)>& counts)
{
    for (const Plafa& pairing : pairings) {
        // Pairings of a side other than "O" and "D" are left out before `counts` is asked.
        if ((pairing.zsmefa != "O" && pairing.zsmefa != "D") || !counts(pairing))
            continue;
        // Each pairing goes into exactly one of the two maps, so of() can add both without
        // counting it twice.
        CrownsAndCurrency& sums =
            pairing.zidfa.isEmpty()
                ? byPlace_[invoicePlaceOf(pairing.zsmefa, pairing.zobdfa, pairing.zdrufa, pairing.zsbofa)]
                : byId_[pairing.zidfa];
        sums.crowns += pairing.zcasfa;
        sums.currency += pairing.zcasfam;
    }
}

CrownsAndCurrency TakenFromInvoices::of(const Faktury& invoice) const
{
    // Both maps are asked even for an invoice with an ID, since some of its pairings may name only
    // its place. A missing key gives zero sums.
    CrownsAndCurrency sums = byPlace_.value(invoicePlaceOf(invoice.smefa, invoice.obdfa, invoice.drufa, invoice.sbofa));
    if (!invoice.id.isEmpty()) {
        const CrownsAndCurrency byId = byId_.value(invoice.id);
        sums.crowns += byId.crowns;
        sums.currency += byId.currency;
    }
    return sums;
}

bool TakenFromInvoices::tookFrom(const Faktury& invoice) const
{
    const CrownsAndCurrency taken = of(invoice);
    // Sums are tested, not the presence of pairings: 500 and -500 cancel out and count as nothing
    // taken.
    return !taken.crowns.isZero() || !taken.currency.isZero();
}

Faktury TakenFromInvoices::atYearEnd(Faktury invoice) const
{
    const CrownsAndCurrency taken = of(invoice);
    // An untouched invoice is given back as it came, with its ZRUFA not worked out anew.
    if (taken.crowns.isZero() && taken.currency.isZero())
        return invoice;
    // The crown rest comes first, because a crown invoice copies it into the currency rest on the
    // next line.
    invoice.zbyfa += taken.crowns;
    invoice.zbyfam = invoice.cizmfa ? invoice.zbyfam + taken.currency : invoice.zbyfa;
    // Settled means nothing left in crowns and, for a currency invoice, nothing in its currency
    // either. A crown invoice with 0 left that gets 400 back owes 400 and is open again.
    invoice.zrufa = invoice.zbyfa.isZero() && (!invoice.cizmfa || invoice.zbyfam.isZero());
    return invoice;
}

} // namespace obrix::inline data
