/*
 * Holds the rules of a bulk payment, in which one run stores a receipt for each paid line. While
 * the lines are edited, linkInvoice() copies an open invoice into a line and resolvePartner()
 * fills in the partner. vstpoklh() later stores the lines in one transaction and pairs them with
 * those invoices, relying on `precn` and `fa_cfm` that linkInvoice() left in the line.
 */
#include "cash/rules/bulk_payment.h"

#include "cash/rules/line_posting.h"
#include "cash/rules/row_writer.h"
#include "framework/values/text.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/chosen_invoice.h"

#include <set>

namespace obrix::cash {

Decimal totalOf(const std::vector<Doklph>& lines)
{
    Decimal total;
    for (const Doklph& line : lines)
        total += line.uhrada;
    return total;
}

Query<Faktury> invoicesOfSymbol(Books& books, qint64 symbol)
{
    return books.faktury.where(Faktury::Cisfa == symbol);
}

// Several invoices can bear the same symbol; the first that is issued and not cancelled is taken.
// The condition is applied to the rows read, not added to the query.
std::optional<Faktury> openIssuedInvoice(Books& books, qint64 symbol)
{
    const Where<Faktury> open = Faktury::Smefa == "O" && !Faktury::Zrufa;
    for (Faktury& invoice : invoicesOfSymbol(books, symbol).rows())
        if (open(invoice))
            return std::move(invoice);
    return std::nullopt;
}

void linkInvoice(Books& books, Doklph& line, const std::vector<Doklph>& lines, int place)
{
    const auto invoice = line.cisfa == 0 ? std::nullopt : openIssuedInvoice(books, line.cisfa);
    if (!invoice) {
        // Keeps the four fields named here and resets the rest. A `precn` left from an earlier
        // invoice would make vstpoklh() pair the payment with it.
        line = {.cisfa = line.cisfa, .cfmfa = line.cfmfa, .ad1fa = line.ad1fa, .uhrada = line.uhrada};
        return;
    }
    // Runs before anything is copied, so a refused line is unchanged. `place` is the line's own
    // position, which must not count as a duplicate.
    for (int other = 0; other < std::ssize(lines); ++other)
        if (other != place && lines[other].cisfa == line.cisfa)
            throw Refusal("Faktura již byla zadaná !");
    copyFields(*invoice, line);
    line.precn = invoice->recno;
    // Kept apart from `cfmfa`, which may be changed later on the line; vstpoklh() needs the
    // partner that the invoice had when it was taken.
    line.fa_cfm = invoice->cfmfa;
    if (line.uhrada.isZero())
        line.uhrada = invoice->zbyfa.round(1);
}

// An emptied name drops the partner number as well. If the text starts with a partner's number and
// the line has no partner yet, both fields are filled from that partner; an unknown number leaves
// the text as typed.
void resolvePartner(Books& books, Doklph& line)
{
    if (line.ad1fa.isEmpty())
        line.cfmfa = 0;
    const qint64 number = leadingNumber(line.ad1fa);
    if (line.cfmfa != 0 || !masterdata::isPartnerNumber(number))
        return;
    if (const auto partner = masterdata::findPartner(books, number)) {
        line.cfmfa = partner->fcis;
        line.ad1fa = partner->fna1;
    }
}

void vstpoklh(Books& books, const Pokladna& document, const std::vector<Doklph>& lines,
              const posting::PostingLocks& locks)
{
    // One transaction for the whole run: a refusal at any line also undoes the lines stored before
    // it.
    books.transaction([&] {
        requireLinesInCrowns(requireDesk(books, document.oznpo));
        requireKindAllowed(books, false);
        // Serves as a pattern for all receipts of the run. Each line overwrites the amount, symbol
        // and partner and shares the rest.
        Pokladna row = firstRowOfRun(books, document, false);
        row.typpo = "F";
        std::set<qint64> taken;
        for (const Doklph& line : lines) {
            if (line.uhrada.isZero())
                continue;
            row.caspop = line.uhrada;
            row.cispo = line.cisfa;
            row.cfmpo = line.cfmfa;
            row.nazpo = line.ad1fa;
            // The line copied the invoice's partner when it took the invoice: an invoice that another station has
            // changed since refuses the whole run, as the pairing by hand refuses it. A further line of the same
            // invoice finds it as the earlier line's pairing left it.
            std::optional<Faktury> invoice;
            // insert() reports true for the first line of an invoice, which is compared with the
            // state the user saw. For later lines that comparison would fail, since the run itself
            // has changed the invoice by then.
            if (line.precn != 0 && taken.insert(line.precn).second) {
                Faktury chosen;
                copyFields(line, chosen);
                chosen.recno = line.precn;
                chosen.cfmfa = line.fa_cfm;
                invoice = posting::rereadChosen(books, chosen);
            } else if (line.precn != 0) {
                invoice = books.faktury.read(line.precn);
            }
            // The receipt has to be stored first, as the pairing works with the stored row. A line
            // without an invoice is stored and left unpaired.
            const Pokladna stored = vstpoklp(books, row, locks);
            if (invoice)
                pairLine(books, stored, *invoice, locks);
        }
    });
}

} // namespace obrix::cash
