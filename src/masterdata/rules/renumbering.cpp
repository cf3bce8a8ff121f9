#include "masterdata/rules/renumbering.h"

#include "framework/values/errors.h"

namespace obrix::masterdata {

Query<Kniha> linesOf(Books& books, const Idoklady& header)
{
    Query<Kniha> lines = books.kniha.where(Kniha::Did == header.id);
    if (!header.id.isEmpty())
        return lines;
    return lines.where(Kniha::Doklad == header.doklad && Kniha::Ddruh == header.druh && Kniha::Obdobi == header.obdobi);
}

qint64 renumberDocuments(Books& books, const std::vector<Idoklady>& headers, qint64 start)
{
    return books.transaction([&] {
        // Lines without an ID are found by their number, so all are found before any is changed.
        std::vector<std::pair<RecordNumber, qint64>> lines;
        qint64 next = start;
        for (const Idoklady& header : headers) {
            if (!isOrdinaryDocument(header.doklad))
                continue;
            for (const RecordNumber line : linesOf(books, header).where(Kniha::Doklad != next).recordNumbers())
                lines.emplace_back(line, next);
            books.idoklady.edit(header, [&](Idoklady& row) { row.doklad = next; });
            ++next;
        }
        for (const auto& [line, number] : lines)
            books.kniha.set(line, u"DOKLAD", number);
        return next;
    });
}

void setNextDocumentNumber(Books& books, const std::optional<QString>& kind, qint64 number)
{
    if (kind)
        books.drudokl.where(Drudokl::Druh == *kind).edit([&](Drudokl& row) { row.cislo = number; });
    else
        books.dod.edit([&](Dod& company) { company.dcdok = static_cast<int>(number); });
}

qint64 renumberSeries(Books& books, qint64 start, const std::optional<QString>& kind)
{
    const Lock headersHeld = books.idoklady.exclusive(), linesHeld = books.kniha.exclusive();
    return books.transaction([&] {
        // The series that the form offered: another station may have switched the company between one series and
        // series per kind since, and the numbers of the other way would then stand twice.
        if (books.dod.row().dcdokj != kind.has_value())
            throw Refusal(seriesChangedMeanwhile, Refusal::Style::Stop);
        Query<Idoklady> series =
            books.idoklady.where(Idoklady::Doklad > openingDocument && Idoklady::Doklad < closingDocument);
        if (kind)
            series = series.where(Idoklady::Druh == *kind);
        if (!isOrdinaryDocument(start) || start + series.count() > closingDocument)
            throw Refusal("Čísla dokladů musí být od 1 do 99998 !", Refusal::Style::Stop);
        const qint64 next = renumberDocuments(books, series.rows(), start);
        setNextDocumentNumber(books, kind, next);
        return next;
    });
}

} // namespace obrix::masterdata
