#include "vat/rules/advance_documents.h"

namespace obrix::vat {

namespace {

QString rangeText(const QString& name, const Value& first, const Value& last)
{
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
    if (selection.cash)
        for (const Pokladna& row : books.pokladna.where(Pokladna::Typpo == "D" && Pokladna::Cddpo != 0).rows())
            rows.push_back({.cddpl = row.cddpo,
                            .obdpl = row.obdpo,
                            .bp = "P",
                            .oznpl = row.oznpo,
                            .cvupl = row.cvupo,
                            .datpl = row.datpo,
                            .caspl = row.caspop - row.caspov,
                            .cfmpl = row.cfmpo,
                            .adrpl = row.nazpo,
                            .cispl = row.cispo,
                            .caspl0 = row.caspo0,
                            .caspl1 = row.caspo1,
                            .caspl2 = row.caspo2,
                            .danpl1 = row.danpo1,
                            .danpl2 = row.danpo2});
    if (selection.bank)
        for (const Platby& row : books.platby.where(Platby::Typpl == "D" && Platby::Cddpl != 0).rows())
            rows.push_back({.cddpl = row.cddpl,
                            .obdpl = row.obdpl,
                            .bp = "B",
                            .oznpl = row.banpl,
                            .cvupl = row.cvupl,
                            .datpl = row.datpl,
                            .caspl = row.caspl,
                            .cfmpl = row.cfmpl,
                            .adrpl = row.adrpl,
                            .cispl = row.cispl,
                            .caspl0 = row.caspl0,
                            .caspl1 = row.caspl1,
                            .caspl2 = row.caspl2,
                            .danpl1 = row.danpl1,
                            .danpl2 = row.danpl2});
    std::erase_if(rows, [&](const Dand0& row) {
        return (selection.byPeriod && !selection.range.contains(row.obdpl)) ||
               (selection.byDate && (row.datpl < selection.firstDay || row.datpl > selection.lastDay));
    });
    std::ranges::stable_sort(rows, {}, &Dand0::cddpl);
    return rows;
}

} // namespace obrix::vat
