/*
 * Brings invoices, cash documents, bank items, VAT records of internal documents and other tax
 * documents into the one shape TaxDocument, and picks those that concern a range of periods. The
 * documentOf overloads convert a row; the three public functions select the rows, from this year's
 * books, last year's books and the list of other tax documents. A document has two periods, the
 * one it is posted in and the one its mark names, and either may bring it into the result. Where a
 * VAT record borrows its period from its header, a query cannot decide, so the converted document
 * is tested once more.
 */
#include "vat/rules/tax_documents.h"

#include "masterdata/rules/previous_years.h"
#include "posting/rules/other_year.h"
#include "posting/rules/payment.h"

#include <QFileInfo>

namespace obrix::vat {

using posting::VatReturn;

namespace {

template <class Row>
VatReturn markOf(const Row& row)
{
    return static_cast<VatReturn>(row.vatReturn().mark);
}

/// The period of the return that a mark names. A mark stored without its period names the document's own one, as the
/// dialogs read it, rather than no return at all.
template <class Row>
Period vatPeriodOf(const Row& row, Period own)
{
    // Posted in 2012/03 with a blank stored period, the result is 2012/03; with 2012/05 stored, it
    // is 2012/05.
    const Period stored = row.vatReturn().period;
    return stored.isEmpty() ? own : stored;
}

/// A VAT record's own amount outside VAT does not reach the return.
template <class Row>
VatSplit splitOfRecord(const Row& row)
{
    VatSplit split = row.vat();
    split.rest = 0;
    return split;
}

// The claimed period counts only beside a mark, so a period left over in an unmarked row brings
// nothing in. For the range 2012/03, a row posted in 2012/01 qualifies with a mark and 2012/03 as
// its claimed period. A marked row with a blank claimed period means its own one, which the first
// half already tests.
template <class Row>
Where<Row> concerns(const TaxPeriod& range, Column<Row, Period> own, Column<Row, Period> claimed)
{
    return range.covers(own) || (Row::Ddpriz != 0 && range.covers(claimed));
}

TaxDocument documentOf(const Faktury& row)
{
    // An invoice without a date of supply takes prifa as its date. To be unconfirmed it must meet
    // three conditions together: issued to a customer ("O"), negative, and flagged as a credit
    // note.
    return {.source = row.smefa,
            .type = 'F' + row.smefa,
            .book = row.drufa,
            .number = row.sbofa,
            .symbol = row.cisfa,
            .date = row.duzpfa.isNull() ? row.prifa : row.duzpfa,
            .text = row.ad2fa,
            .split = row.vat(),
            .period = row.obdfa,
            .mark = markOf(row),
            .vatPeriod = vatPeriodOf(row, row.obdfa),
            .isUnconfirmed = row.smefa == "O" && row.casfa < 0 && row.dobropis == 1};
}

/// A cash document or a bank item.
template <class Row>
TaxDocument documentOf(const Row& row, const posting::Payment& payment, const QString& description)
{
    // posting::Payment evens out the two tables, whose columns have different names; what is still
    // read from the row itself is the VAT split and the mark.
    return {.source = posting::letterOf(payment.book),
            .type = posting::documentType(payment),
            .book = payment.code,
            .number = payment.number,
            .symbol = payment.symbol,
            .date = payment.date,
            .text = description,
            .split = row.vat(),
            .period = payment.period,
            .mark = markOf(row),
            .vatPeriod = vatPeriodOf(row, payment.period)};
}

TaxDocument documentOf(const Pokladna& row)
{
    return documentOf(row, posting::Payment::of(row), row.naz2po);
}

TaxDocument documentOf(const Platby& row)
{
    return documentOf(row, posting::Payment::of(row), row.adrpl);
}

TaxDocument documentOf(const DaneId& row, const std::optional<Idoklady>& header)
{
    // A record whose date of the taxable supply was cleared has no period of its own: it counts in its document's.
    const Period own = row.obdobi.isEmpty() && header ? header->obdobi : row.obdobi;
    // Without a header the record is still converted, with a blank book and number 0, and isOrphan
    // tells the caller why.
    return {.source = "I",
            .type = "ID",
            .book = header ? header->druh : QString(),
            .number = header ? header->doklad : 0,
            .symbol = row.cisdd,
            .date = row.duzp,
            .text = row.popisdd,
            .split = splitOfRecord(row),
            .period = own,
            .mark = markOf(row),
            .vatPeriod = vatPeriodOf(row, own),
            .isOrphan = !header};
}

} // namespace

std::vector<TaxDocument> taxDocumentsOf(Books& books, const TaxPeriod& range)
{
    std::vector<TaxDocument> documents;
    // The type of the row selects the documentOf overload, so one lambda serves the three tables.
    const auto add = [&](const auto& row) { documents.push_back(documentOf(row)); };
    books.faktury.where(concerns(range, Faktury::Obdfa, Faktury::Ddobdfa)).forEach(add);
    books.pokladna.where(Pokladna::Typpo == "D" && concerns(range, Pokladna::Obdpo, Pokladna::Ddobdpo)).forEach(add);
    books.platby.where(Platby::Typpl == "D" && concerns(range, Platby::Obdpl, Platby::Ddobdpl)).forEach(add);
    // A record with a blank period counts in its header's, which this query does not see. All such
    // records are therefore read, whatever their header says.
    const auto undated = DaneId::Obdobi == Period();
    for (const DaneId& record : books.dane_id.where(concerns(range, DaneId::Obdobi, DaneId::Ddobd) || undated).rows()) {
        TaxDocument document = documentOf(record, books.idoklady.find(Idoklady::Id == record.id_idokl));
        // Decides with the period completed from the header: for the range 2012/03, an undated
        // record under a header of 2012/03 stays and one under a header of 2012/07 falls out,
        // unless its mark names March.
        if (range.contains(document.period) ||
            (document.mark != VatReturn::OwnPeriod && range.contains(document.vatPeriod)))
            documents.push_back(document);
    }
    return documents;
}

std::vector<TaxDocument> lastYearsTaxDocumentsOf(Books& books, const TaxPeriod& range)
{
    std::vector<TaxDocument> documents;
    const Period yearStart = books.station.urok1;
    const auto folder = masterdata::lastYearFolder(books);
    // The folder is tested first, because the last condition dereferences it. A range that ends
    // before this year starts can hold no claim on a return of this year.
    if (!folder || range.to < yearStart || !posting::holdsCompany(books.station, *folder))
        return documents;
    Books lastYear(books.zq, *folder, Access::ReadOnly);
    // Canonical paths also match when one folder is reached by a link or another spelling. Without
    // this test the current books could be read as last year's.
    if (QFileInfo(lastYear.folder).canonicalFilePath() == QFileInfo(books.folder).canonicalFilePath())
        return documents;
    // Cuts off the part before this year: with the year starting in 2012/01, the range
    // 2011/11-2012/02 becomes 2012/01-2012/02. The early return above ensures that the end is not
    // before the year's start.
    const TaxPeriod claimed{std::max(range.from, yearStart), range.to};
    // A table of an older layout without the marks claims nothing in another year.
    const auto marked = [](const AnyTable& table, QStringView period) {
        // Existence comes first, as the fields are asked of the table itself. Both columns are
        // required because the queries below name both.
        return table.exists() && table.hasField(u"DDPRIZ") && table.hasField(period);
    };
    // A document that this year's folder holds as well is read there.
    const auto add = [&](const auto& row, auto& here) {
        using Row = std::decay_t<decltype(row)>;
        // `here` is the same table in this year's books. A blank id identifies nothing, so such a
        // row is added without a search.
        if (row.id.trimmed().isEmpty() || !here.find(Row::Id == row.id))
            documents.push_back(documentOf(row));
    };
    if (marked(lastYear.pokladna, u"DDOBDPO"))
        lastYear.pokladna
            .where(Pokladna::Typpo == "D" && Pokladna::Obdpo < yearStart && Pokladna::Ddpriz != 0 &&
                   claimed.covers(Pokladna::Ddobdpo))
            .forEach([&](const Pokladna& row) { add(row, books.pokladna); });
    if (marked(lastYear.platby, u"DDOBDPL"))
        lastYear.platby
            .where(Platby::Typpl == "D" && Platby::Obdpl < yearStart && Platby::Ddpriz != 0 &&
                   claimed.covers(Platby::Ddobdpl))
            .forEach([&](const Platby& row) { add(row, books.platby); });
    // The headers supply book, number and perhaps the period, so without their table no record is
    // taken.
    if (marked(lastYear.dane_id, u"DDOBD") && lastYear.idoklady.exists())
        for (const DaneId& record :
             lastYear.dane_id.where(DaneId::Ddpriz != 0 && claimed.covers(DaneId::Ddobd)).rows()) {
            const auto header = lastYear.idoklady.find(Idoklady::Id == record.id_idokl);
            // An orphan is passed over here, whereas taxDocumentsOf lists it. Whether this year
            // holds the document as well is judged by the id of the header, not of the record.
            if (!header || (!header->id.trimmed().isEmpty() && books.idoklady.find(Idoklady::Id == header->id)))
                continue;
            TaxDocument document = documentOf(record, header);
            // Tested after the conversion, since the period may be the header's.
            if (document.period < yearStart)
                documents.push_back(document);
        }
    return documents;
}

std::vector<TaxDocument> otherTaxDocumentsOf(Books& books, const TaxPeriod& range)
{
    // Read once, because the rows are gone through again for each month.
    const auto rows = books.danej.rows();
    std::vector<TaxDocument> documents;
    for (Period month = range.from; month <= range.to; month = month.next()) {
        for (const Danej& row : rows) {
            const Period claimed = vatPeriodOf(row, row.obdobi1);
            // An unmarked row counts in each month of its interval, a marked one just in the month
            // it names. Over the range 2012/04-2012/06, an unmarked row of 2012/05-2012/07 yields
            // two documents, for May and for June, each with the full amounts; marked for 2012/09
            // it yields none.
            const bool counts =
                row.ddpriz == 0 ? TaxPeriod{row.obdobi1, row.obdobi2}.contains(month) : claimed == month;
            if (counts && month.isCalendarMonth())
                documents.push_back({.source = "J",
                                     .book = 'J' + row.smedd,
                                     .symbol = row.cisdd,
                                     .date = month.lastDay(),
                                     .text = row.popisdd,
                                     .split = splitOfRecord(row),
                                     .period = month,
                                     .mark = markOf(row),
                                     .vatPeriod = claimed});
        }
    }
    return documents;
}

} // namespace obrix::vat
