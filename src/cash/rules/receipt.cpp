/*
 * Prepares the data that the layouts of a cash receipt print: the form, one heading row and the
 * table of lines. The type of vector held in Receipt::lines steers the rest, as it selects the
 * rowsOf overload and decides whether the number is shown as a range. receiptOf fills a Receipt
 * from the stored journal lines, and headingRows and lineRows then turn a Receipt into datasets.
 */
#include "cash/rules/receipt.h"

#include "framework/values/amount_in_words.h"
#include "masterdata/rules/accounts.h"

namespace obrix::cash {

using posting::PostingLine;
using posting::PrePosting;

namespace {

// Empty both when the receipt holds lines of another type and when it has none. It takes the last
// line's number, so the lines have to stand in the order of their numbers.
template <class Line>
std::optional<int> lastNumberOf(const Receipt& receipt)
{
    const auto* lines = std::get_if<std::vector<Line>>(&receipt.lines);
    return lines && !lines->empty() ? std::optional(lines->back().cvupo) : std::nullopt;
}

template <class Text>
Derived<Pokladna> constant(const QString& name, const Text& value)
{
    // The value is captured by copy, as the heading it comes from is a local of headingRows.
    return {name, [value](const Pokladna&) { return value; }};
}

Dataset rowsOf(const Station&, PrePosting lines)
{
    // The lines come by value, so dropping those without an amount leaves the receipt itself
    // unchanged.
    std::erase_if(lines, std::not_fn(posting::hasAmount));
    return Dataset::of(std::move(lines));
}

Dataset rowsOf(const Station& station, std::vector<Doklpr> lines)
{
    // A document not split yet still prints one row, which says so.
    if (lines.empty())
        lines.push_back({.nazpo = "Doklad není rozepsán", .prvni = true});
    // The station is captured by reference and has to outlive the calls of this function.
    const auto sazba = [&station](const Doklpr& line) {
        return line.typpo == "D" ? ratesText(station, line.danpo1, line.danpo2, u',') : QString();
    };
    return Dataset::of(std::move(lines),
                       {{"rozdil", [](const Doklpr& line) { return line.caspop - line.caspov; }}, {"sazba", sazba}});
}

Dataset rowsOf(const Station&, std::vector<Doklph> lines)
{
    return Dataset::of(std::move(lines));
}

Dataset rowsOf(const Station& station, std::vector<Doklps> items)
{
    const auto sazba = [&station](const Doklps& item) { return ratesText(station, item.sdan1, item.sdan2, u'+'); };
    const auto konto = [&station](const Doklps& item) {
        return item.sucet == 0 ? QString() : kontoText(station, item.sucet, item.sstred);
    };
    return Dataset::of(std::move(items), {{"sazba", sazba}, {"konto", konto}});
}

} // namespace

ReceiptForm receiptFormOf(const Station& station, const Pokladna& document)
{
    // A document with no receipt amount takes cftvd, unless that is 0, when cftpd serves both
    // directions: cftvd 0 and cftpd 2 give A4WithCopy. Values other than 1 and 2 give A5.
    const int setting = document.caspop.isZero() && station.cftvd != 0 ? station.cftvd : station.cftpd;
    return setting == 1 ? ReceiptForm::Text : setting == 2 ? ReceiptForm::A4WithCopy : ReceiptForm::A5;
}

Receipt receiptOf(Books& books, const Pokladna& document)
{
    PrePosting lines;
    // Lines that name no document do not belong to a row that has no ID.
    if (!document.id.isEmpty())
        for (const Hlaknif& line : books.hlaknif.where(Hlaknif::Did == document.id).rows())
            lines.push_back(convertRow<PostingLine>(line));
    return {document, receiptFormOf(books.station, document), lines};
}

QString kontoText(const Station& station, int account, int centre)
{
    return masterdata::accountText(station, account) + (centre == 0 ? QString() : u'/' + QString::number(centre));
}

QString ratesText(const Station& station, const Decimal& vat1, const Decimal& vat2, QChar separator)
{
    // The VAT amounts only decide which rates appear; the rates come from the station. With rates
    // 14 and 20, amounts 0 and 40 give "20".
    QStringList rates;
    if (!vat1.isZero())
        rates.push_back(QString::number(station.cfsd1));
    if (!vat2.isZero())
        rates.push_back(QString::number(station.cfsd2));
    return rates.join(separator);
}

ReceiptHeading ReceiptHeading::of(Books& books, const Receipt& receipt)
{
    const Pokladna& document = receipt.document;
    const auto desk = books.pokl.find(Pokl::Drupo == document.oznpo);
    // The variant holds one type at a time, so at most one of the two calls finds a number.
    const auto last = lastNumberOf<Doklph>(receipt) ? lastNumberOf<Doklph>(receipt) : lastNumberOf<Doklps>(receipt);
    const bool isReceipt = !document.caspop.isZero();
    return {.company = books.dod.row(),
            .deskName = desk ? desk->nazpo : "???",
            .taxKindName = books.dandok.find(Dandok::Drudd == document.dddpo).value_or(Dandok{}).nazdd,
            .number = QString::number(document.cvupo) + (last ? " - " + QString::number(*last) : QString()),
            .isReceipt = isReceipt,
            .amount = isReceipt ? document.caspop : document.caspov};
}

Dataset headingRows(Books& books, const Receipt& receipt)
{
    const ReceiptHeading heading = ReceiptHeading::of(books, receipt);
    const Dod& company = heading.company;
    const Station& station = books.station;
    // The added fields ignore the row they are called with, which suffices because the dataset has
    // just this one row.
    return Dataset::of(std::vector{receipt.document},
                       {constant("dna1", company.dna1), constant("dna2", company.dna2), constant("duli", company.duli),
                        constant("dobe", company.dobe), constant("ddic", company.ddic),
                        constant("mnazpo", heading.deskName), constant("nazdd", heading.taxKindName),
                        constant("cislo", heading.number), constant("prijem", heading.isReceipt),
                        constant("castka", heading.amount), constant("slovy", cslovy(heading.amount)),
                        constant("cfsd1", station.cfsd1), constant("cfsd2", station.cfsd2),
                        constant("datum", station.datum), constant("uz_jmeno", station.uz_jmeno)});
}

Dataset lineRows(const Station& station, const Receipt& receipt)
{
    // The overload is picked for each alternative at compile time, so a new type in Receipt::lines
    // needs its own rowsOf.
    return std::visit([&](const auto& lines) { return rowsOf(station, lines); }, receipt.lines);
}

} // namespace obrix::cash
