#include "vat/rules/tax_documents.h"

namespace obrix::vat {

using posting::VatReturn;
using posting::vatSplitOf;

namespace {

template <class Row>
VatReturn markOf(const Row& row)
{
    return static_cast<VatReturn>(row.ddpriz);
}

template <class Row>
posting::VatSplit splitOfRecord(const Row& row)
{
    return {row.drudd, row.casdd0, row.casdd1, row.casdd2, row.dandd1, row.dandd2};
}

template <class Row>
Where<Row> concerns(const TaxPeriod& range, Column<Row, Period> own, Column<Row, Period> claimed)
{
    return range.covers(own) || (Row::Ddpriz != 0 && range.covers(claimed));
}

TaxDocument documentOf(const Faktury& row)
{
    const QDate date = row.duzpfa.isNull() ? row.prifa : row.duzpfa;
    return {row.smefa,   'F' + row.smefa, row.drufa,
            row.sbofa,   row.cisfa,       date,
            row.ad2fa,   vatSplitOf(row), row.obdfa,
            markOf(row), row.ddobdfa,     row.smefa == "O" && row.casfa < 0 && row.dobropis == 1};
}

TaxDocument documentOf(const Pokladna& row)
{
    return {"P",        row.caspop.isZero() ? "PV" : "PP",
            row.oznpo,  row.cvupo,
            row.cispo,  row.datpo,
            row.naz2po, vatSplitOf(row),
            row.obdpo,  markOf(row),
            row.ddobdpo};
}

TaxDocument documentOf(const Platby& row)
{
    return {"B",        row.caspl > 0 ? "BP" : "BV",
            row.banpl,  row.cvupl,
            row.cispl,  row.datpl,
            row.adrpl,  vatSplitOf(row),
            row.obdpl,  markOf(row),
            row.ddobdpl};
}

TaxDocument documentOf(const DaneId& row, const std::optional<Idoklady>& header)
{
    return {"I",
            "ID",
            header ? header->druh : QString(),
            header ? header->doklad : 0,
            row.cisdd,
            row.duzp,
            row.popisdd,
            splitOfRecord(row),
            row.obdobi,
            markOf(row),
            row.ddobd,
            false,
            !header};
}

} // namespace

std::vector<TaxDocument> taxDocumentsOf(Books& books, const TaxPeriod& range)
{
    std::vector<TaxDocument> documents;
    const auto add = [&](const auto& row) { documents.push_back(documentOf(row)); };
    books.faktury.where(concerns(range, Faktury::Obdfa, Faktury::Ddobdfa)).forEach(add);
    books.pokladna.where(Pokladna::Typpo == "D" && concerns(range, Pokladna::Obdpo, Pokladna::Ddobdpo)).forEach(add);
    books.platby.where(Platby::Typpl == "D" && concerns(range, Platby::Obdpl, Platby::Ddobdpl)).forEach(add);
    for (const DaneId& record : books.dane_id.where(concerns(range, DaneId::Obdobi, DaneId::Ddobd)).rows())
        documents.push_back(documentOf(record, books.idoklady.find(Idoklady::Id == record.id_idokl)));
    return documents;
}

std::vector<TaxDocument> otherTaxDocumentsOf(Books& books, const TaxPeriod& range)
{
    const auto rows = books.danej.rows();
    std::vector<TaxDocument> documents;
    for (Period month = range.from; month <= range.to; month = month.next()) {
        for (const Danej& row : rows) {
            const bool counts =
                row.ddpriz == 0 ? TaxPeriod{row.obdobi1, row.obdobi2}.contains(month) : row.ddobd == month;
            if (counts && month.isCalendarMonth())
                documents.push_back({"J",
                                     {},
                                     'J' + row.smedd,
                                     0,
                                     row.cisdd,
                                     month.lastDay(),
                                     row.popisdd,
                                     splitOfRecord(row),
                                     month,
                                     markOf(row),
                                     row.ddobd});
        }
    }
    return documents;
}

} // namespace obrix::vat
