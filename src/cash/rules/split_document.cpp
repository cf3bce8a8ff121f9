#include "cash/rules/split_document.h"

#include "cash/rules/book_order.h"
#include "cash/rules/line_posting.h"
#include "cash/rules/row_writer.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/book.h"
#include "posting/rules/chosen_invoice.h"
#include "posting/rules/vat_balance.h"

#include <set>

namespace obrix::cash {

using posting::PostingLocks;

namespace {

/// What the stored lines of a header cover of it, in CZK and in the desk's currency.
struct Covered {
    Decimal crowns, currency;
};

Query<Pokladna> linesOf(Books& books, const Pokladna& header)
{
    // Every row that is no line has an empty IDH, and would count as a line of this header.
    if (header.id.isEmpty())
        throw Refusal("Není vyplněno ID hlavního dokladu.", Refusal::Style::Stop);
    return books.pokladna.where(Pokladna::Idh == header.id);
}

Covered coveredBy(Books& books, const Pokladna& header)
{
    Covered covered;
    linesOf(books, header).forEach([&](const Pokladna& line) {
        covered.crowns += line.caspop - line.caspov;
        covered.currency += line.caspopm - line.caspovm;
    });
    return covered;
}

/// The lines are typed in CZK, as the header's amount is offered to them. On a foreign-currency desk each takes its
/// amount in the currency at the header's rate, except that the line which makes the lines cover the header in CZK
/// takes what the others leave of it in the currency: so no rounding of theirs stays open on a header that is covered.
Decimal inDeskCurrency(Books& books, const Pokl& desk, const Pokladna& header, const Covered& before,
                       const Decimal& crowns)
{
    if (before.crowns + crowns == header.caspop - header.caspov)
        return header.caspopm - header.caspovm - before.currency;
    return masterdata::crownsToCurrency(books, crowns, desk.menapo, header.kurspo);
}

/// The invoice as the line took it, which the store compares with the invoice as it stands now.
Faktury chosenOf(const Doklpr& line)
{
    Faktury chosen;
    chosen.recno = line.precn;
    chosen.id = line.fa_id;
    std::tie(chosen.drufa, chosen.sbofa, chosen.smefa, chosen.zbyfa, chosen.zbyfam, chosen.cfmfa, chosen.anufa,
             chosen.strfa, chosen.cizmfa, chosen.menafa, chosen.kursfa) =
        std::tie(line.drufa, line.sbofa, line.smefa, line.zbyfa, line.zbyfam, line.cfmfa, line.anufa, line.strfa,
                 line.cizmfa, line.menafa, line.kursfa);
    return chosen;
}

void storeLine(Books& books, const Pokl& desk, const Pokladna& header, const Doklpr& line,
               const std::optional<Faktury>& invoice, const Decimal& currency, const PostingLocks& locks)
{
    auto row = convertRow<Pokladna>(line);
    row.idh = header.id;
    row.obdpo = header.obdpo;
    row.cvupo = header.cvupo;
    row.datpo = header.datpo;
    const bool isReceipt = !line.caspop.isZero();
    row.caspopm = isReceipt ? currency : Decimal();
    row.caspovm = isReceipt ? Decimal() : -currency;
    row.kurspo = header.kurspo;
    row = appendRow(books, asRowOf(desk, row), locks);

    if (line.typpo != "F")
        postLine(books, row, {line.ucet, line.str, line.zak}, locks);
    else if (invoice)
        pairLine(books, row, *invoice, locks);
}

/// What a closing has already posted of the header's rest to the unidentified-payments account, which its row then
/// names, signed as the rest: a header keeps no journal lines but those.
Decimal closedRestOf(Books& books, const Pokladna& header)
{
    Decimal closed;
    if (header.stapo)
        books.hlaknif
            .where(Hlaknif::Did == header.id && posting::linesOf(posting::Book::Cash) && Hlaknif::Ucet == header.anupo)
            .forEach([&](const Hlaknif& line) { closed += line.dal - line.md; });
    return closed;
}

} // namespace

Decimal amountOf(const Doklpr& line)
{
    return line.caspop - line.caspov;
}

Decimal totalOf(const std::vector<Doklpr>& lines)
{
    Decimal total;
    for (const Doklpr& line : lines)
        total += amountOf(line);
    return total;
}

bool hasAmount(const Doklpr& line)
{
    return !line.caspop.isZero() || !line.caspov.isZero();
}

void renumber(std::vector<Doklpr>& lines)
{
    std::erase_if(lines, std::not_fn(hasAmount));
    for (int order = 0; Doklpr & line : lines)
        line.dpor = ++order;
}

std::vector<Doklpr> storedLinesOf(Books& books, const Pokladna& header)
{
    std::vector<Doklpr> lines;
    for (const Pokladna& row : linesOf(books, header).orderBy(Pokladna::Dpor).rows())
        lines.push_back(convertRow<Doklpr>(row));
    return lines;
}

void linkInvoice(Books& books, Doklpr& line)
{
    line.fa_id.clear();
    const auto invoice =
        line.cispo == 0 ? std::nullopt : books.faktury.find(Faktury::Cisfa == line.cispo && !Faktury::Zrufa);
    if (!invoice)
        return;
    const bool isExpense = invoice->smefa == "D";
    line.fa_id = invoice->id;
    line.precn = invoice->recno;
    std::tie(line.drufa, line.sbofa, line.smefa, line.zbyfa, line.zbyfam, line.cfmfa, line.anufa, line.strfa,
             line.cizmfa, line.menafa, line.kursfa) =
        std::tie(invoice->drufa, invoice->sbofa, invoice->smefa, invoice->zbyfa, invoice->zbyfam, invoice->cfmfa,
                 invoice->anufa, invoice->strfa, invoice->cizmfa, invoice->menafa, invoice->kursfa);
    line.caspop = isExpense ? Decimal() : invoice->zbyfa;
    line.caspov = isExpense ? invoice->zbyfa : Decimal();
    line.cfmpo = invoice->cfmfa;
    line.nazpo = invoice->ad1fa;
    line.naz2po = "platba faktury";
}

std::optional<posting::AllocationFault> lineFault(Books& books, const Doklpr& line)
{
    if (line.typpo == "F" || line.ucet == 0)
        return std::nullopt;
    return posting::checkAllocation(books, {line.ucet, line.str, line.zak});
}

bool hasUnbalancedVat(Books& books, const Doklpr& line)
{
    const Decimal amount = line.caspov.isZero() ? line.caspop : line.caspov;
    return line.id.isEmpty() && line.typpo == "D" &&
           (!posting::isKnownTaxKind(books, line.vat().kind) || !posting::isBalancedVat(books, line.vat(), amount));
}

void uloz_poklr(Books& books, Pokladna header, const std::vector<Doklpr>& lines, const PostingLocks& locks)
{
    header.typpo = "R";
    header.hlav = true;
    books.transaction([&] {
        requireLinesInCrowns(requireDesk(books, header.oznpo));
        requireKindAllowed(books, true);
        addLines(books, vstpoklp(books, header, locks), lines, locks);
    });
}

void addLines(Books& books, const Pokladna& header, const std::vector<Doklpr>& lines, const PostingLocks& locks)
{
    books.transaction([&] {
        const Pokl desk = requireDesk(books, header.oznpo);
        Covered covered = coveredBy(books, header);
        std::set<qint64> taken;
        for (const Doklpr& line : lines)
            if (hasAmount(line) && line.id.isEmpty()) {
                if (const auto fault = lineFault(books, line))
                    throw Refusal(fault->message);
                if (line.typpo == "D" && !posting::isVatPayer(books))
                    throw Refusal(posting::notVatPayer, Refusal::Style::Stop);
                if (hasUnbalancedVat(books, line))
                    throw Refusal(posting::unbalancedVat, Refusal::Style::Passing);
                const Decimal currency =
                    desk.cizmpo ? inDeskCurrency(books, desk, header, covered, amountOf(line)) : amountOf(line);
                // An invoice that another station has changed since the line took it refuses the whole document.
                // A further line of the same invoice finds it as the earlier line's pairing left it.
                std::optional<Faktury> invoice;
                if (line.typpo == "F" && !line.fa_id.isEmpty())
                    invoice = taken.insert(line.precn).second ? posting::rereadChosen(books, chosenOf(line))
                                                              : books.faktury.read(line.precn);
                storeLine(books, desk, header, line, invoice, currency, locks);
                covered.crowns += amountOf(line);
                covered.currency += currency;
            }
        recountHeader(books, books.pokladna.read(header.recno));
    });
}

void recountHeader(Books& books, const Pokladna& row)
{
    if (const auto found = headerOf(books, row))
        books.pokladna.edit(*found, [&](Pokladna& header) {
            const Decimal closed = closedRestOf(books, header);
            const Covered covered = coveredBy(books, header);
            header.zbypo = header.caspop - header.caspov - covered.crowns - closed;
            header.zrupo = header.zbypo.isZero();
            // A CZK header keeps its currency twin as stored.
            if (header.cizmpo)
                header.zbypom = header.zrupo
                                    ? Decimal()
                                    : header.caspopm - header.caspovm - covered.currency -
                                          masterdata::crownsToCurrency(books, closed, header.menapo, header.kurspo);
        });
}

} // namespace obrix::cash
