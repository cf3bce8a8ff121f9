/*
 * Gathers the tax documents on advances from cash and bank payments into one list, and words the
 * conditions for its caption. advanceDocuments maps both tables to the same row type, then filters
 * by period and date, then sorts; napis reads the same selection, so caption and rows agree.
 */
#include "vat/rules/advance_documents.h"

#include "posting/rules/payment.h"

namespace obrix::vat {

namespace {

QString rangeText(const QString& name, const Value& first, const Value& last)
{
    // Equal ends shorten to a single value: 5 and 7 give "5<=DATUM<=7", while 5 and 5 give
    // "DATUM=5".
    return first < last ? first.toString() + "<=" + name + "<=" + last.toString() : name + '=' + first.toString();
}

} // namespace

QString AdvanceSelection::napis() const
{
    QStringList parts;
    if (cash)
        parts << "POKL.";
    if (bank)
        parts << "BANKA";
    if (byPeriod)
        parts << rangeText("OBDOBĺ", range.from, range.to);
    if (byDate)
        parts << rangeText("DATUM", firstDay, lastDay);
    return parts.join(" & ");
}

std::vector<Dand0> advanceDocuments(Books& books, const AdvanceSelection& selection)
{
    std::vector<Dand0> rows;
    // Generic, because rows of two tables pass through it; both must offer vat(), taxDocument()
    // and a Payment::of.
    const auto add = [&rows](const auto& row) {
        const posting::Payment payment = posting::Payment::of(row);
        const VatSplit split = row.vat();
        rows.push_back({.cddpl = row.taxDocument().number,
                        .obdpl = payment.period,
                        .bp = posting::letterOf(payment.book),
                        .oznpl = payment.code,
                        .cvupl = payment.number,
                        .datpl = payment.date,
                        .caspl = payment.amount,
                        .cfmpl = row.taxDocument().partner,
                        .adrpl = payment.text,
                        .cispl = payment.symbol,
                        .caspl0 = split.base0,
                        .caspl1 = split.base1,
                        .caspl2 = split.base2,
                        .danpl1 = split.vat1,
                        .danpl2 = split.vat2});
    };
    // Only type "D" with a document number counts. With neither source ticked the result is empty.
    if (selection.cash)
        books.pokladna.where(Pokladna::Typpo == "D" && Pokladna::Cddpo != 0).forEach(add);
    if (selection.bank)
        books.platby.where(Platby::Typpl == "D" && Platby::Cddpl != 0).forEach(add);
    // Both conditions must hold if both are switched on, and the first and last day themselves are
    // kept.
    std::erase_if(rows, [&](const Dand0& row) {
        return (selection.byPeriod && !selection.range.contains(row.obdpl)) ||
               (selection.byDate && (row.datpl < selection.firstDay || row.datpl > selection.lastDay));
    });
    // Stable, so documents with the same number keep the order of collection, cash before bank.
    std::ranges::stable_sort(rows, {}, &Dand0::cddpl);
    return rows;
}

} // namespace obrix::vat
