/*
 * Turns a unit's ledger into one row of totals per account, carries the rows in a dBASE table, and
 * stores them in the parent's books as one internal document for their period and centre. The unit
 * sums and writes; the parent reads and stores. Reading checks what the file itself can show,
 * while storing checks against the fiscal year, centres and chart, inside the transaction that
 * writes the lines. Each row read keeps its record number, so that a refusal made later, while
 * storing, can still point to the record in the file.
 */
#include "ledger/rules/unit_exchange.h"

#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/values/errors.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/draft_check.h"
#include "masterdata/rules/centres.h"

#include <QFileInfo>

namespace obrix::ledger {

namespace {

constexpr const char* unreadable = "Importní soubor jsem nemohl otevřít.";
constexpr const char* badLayout = "Importní soubor má nesprávnou strukturu.";
constexpr const char* mixed = "Importní soubor obsahuje data za více středisek nebo období.";

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop);
}

[[noreturn]] void badValue(const QString& path, qint64 record, const QString& field)
{
    refuse("Importní soubor " + QFileInfo(path).fileName() + ", věta " + QString::number(record) + ": pole " + field +
           " má nepřípustnou hodnotu.");
}

/// The value of a record's field as our field holds it: a whole number where it has no decimals, nothing cut.
Decimal numberOf(const Value& value, const Field& ours, const QString& path, qint64 record)
{
    const Decimal number = value.toNumber();
    // A value is refused when it is too wide and also when rounding would change it: for a field
    // of two decimals 12.50 passes and 12.505 does not.
    if (!ours.fits(value) || number.round(ours.decimals) != number)
        badValue(path, record, ours.name);
    return number;
}

// Months 00 to 12 pass, 00 being the opening balance: 202400 and 202412 are periods, 202413 is
// not.
bool isPeriod(qint64 yyyymm)
{
    return yyyymm >= 100000 && yyyymm % 100 <= 12;
}

/// Lines of the period of a unit's ledger, whatever table holds them.
template <class Line>
void addLines(std::map<int, UnitTotal>& sums, const QHash<int, int>& parents, const Query<Line>& lines)
{
    lines.forEach([&](const Line& line) {
        // An account without a parent counts under its own number. The lookup goes one step up and
        // no further: with 311100 under 311000 and 311000 under 311900, a line of 311100 counts
        // under 311000.
        const int account = parents.value(line.ucet, line.ucet);
        UnitTotal& sum = sums[account];
        sum.ucet = account;
        sum.md += line.md;
        sum.dal += line.dal;
    });
}

// The document is recognised by its header text, together with the period and the empty kind. If a
// user rewrites that text, the next import finds nothing here and adds a new document.
std::optional<Idoklady> earlierImport(Books& books, Period period, int centre)
{
    return books.idoklady.find(Idoklady::Obdobi == period && Idoklady::Druh == "" &&
                               Idoklady::Pozn == unitDocumentText(centre) && Idoklady::Doklad < closingDocument);
}

void requireOnePeriodAndCentre(const std::vector<UnitTotal>& rows)
{
    // Past this check a caller may read rows.front() and take its period and centre for the whole
    // set.
    if (rows.empty())
        refuse("Data nebyla uložena.");
    for (const UnitTotal& row : rows)
        if (row.obdobi != rows.front().obdobi || row.str != rows.front().str)
            refuse(mixed);
}

/// A document typed in must lie in the fiscal year; a unit's file may besides bring the year's opening balance, kept
/// in month 00 of the year in which the fiscal year begins, whatever its first month.
void requirePeriodOfYear(Books& books, Period period)
{
    const Dod company = books.dod.row();
    // A fiscal year from April 2024 to March 2025 opens with 202400.
    const bool opening = period == Period(company.dobdu1.year(), 0);
    if (!opening && (!period.isCalendarMonth() || period < company.dobdu1 || period > company.dobdu2))
        refuse("Data za období " + period.toString() + " nepatří do účetního roku " + company.dobdu1.toString() +
               " - " + company.dobdu2.toString() + ". Data nebyla uložena.");
}

} // namespace

QString unitDocumentText(int centre)
{
    // This text is also the search key of earlierImport(). With another wording or padding,
    // documents already stored would no longer be found, and a repeated import would be added
    // beside them.
    return "Středisko: " + QString::number(centre).rightJustified(3);
}

std::vector<UnitTotal> unitTotals(Books& books, Period period, int centre)
{
    QHash<int, int> parents;
    books.anucty.where(Anucty::Aucetn != 0).forEach([&](const Anucty& account) {
        parents.insert(account.aucet, account.aucetn);
    });
    std::map<int, UnitTotal> sums;
    // Both tables add into the same map, so an account with internal and journal lines gets a
    // single row, and the map's order gives the order of the rows.
    addLines(sums, parents, books.kniha.where(Kniha::Obdobi == period));
    addLines(sums, parents, books.hlaknif.where(Hlaknif::Obdobi == period && !Hlaknif::Export));
    std::vector<UnitTotal> rows;
    rows.reserve(sums.size());
    // The rows report both sides, not the balance, so an account whose debits equal its credits
    // still gets its row.
    for (auto& [account, sum] : sums) {
        sum.obdobi = period.number();
        sum.str = centre;
        rows.push_back(sum);
    }
    return rows;
}

QString unitFileName(Period period)
{
    return "ns" + QString::number(period.number()).rightJustified(6, u'0');
}

void writeUnitFile(const QString& path, const std::vector<UnitTotal>& rows)
{
    formats::writeDbf(path, Dataset::of(rows));
}

std::vector<UnitTotal> readUnitFile(const QString& path)
{
    // The size is checked before the file is opened, so a file over the limit is not read at all.
    if (QFileInfo(path).size() > largestUnitFile)
        refuse(unreadable);
    std::optional<formats::DbfFile> file;
    try {
        file.emplace(path);
    } catch (const Error&) {
        refuse(unreadable);
    }
    const Fields& ours = UnitTotal::structure().fields();
    // Position of each of our fields among the file's columns. Columns are matched by name, so
    // their order is free and further columns are ignored.
    std::vector<int> at;
    at.reserve(ours.size());
    for (const Field& field : ours) {
        const auto& theirs = file->fields();
        const auto found = std::ranges::find_if(theirs, [&](const Field& f) { return f.name == field.name; });
        if (found == theirs.end() || found->type != FieldType::Number)
            refuse(badLayout);
        at.push_back(static_cast<int>(found - theirs.begin()));
    }

    std::vector<UnitTotal> rows;
    try {
        file->forEachRecord([&](const formats::DbfRecord& record) {
            // Deleted records are passed over but keep their number, so the numbers in refusals
            // are those of the table itself.
            if (record.deleted)
                return;
            const auto value = [&](std::size_t i) {
                return numberOf(record.values[at[i]], ours[i], path, record.recno);
            };
            // The indexes 0 to 4 follow the order of the fields in UnitTotal's structure; a change
            // of that order must be repeated here.
            UnitTotal row{.obdobi = static_cast<int>(value(0).toInteger()),
                          .ucet = static_cast<int>(value(1).toInteger()),
                          .str = static_cast<int>(value(2).toInteger()),
                          .md = value(3),
                          .dal = value(4)};
            row.recno = record.recno;
            if (!isPeriod(row.obdobi))
                badValue(path, record.recno, "OBDOBI");
            if (row.ucet <= 0)
                badValue(path, record.recno, "UCET");
            if (row.str < 0)
                badValue(path, record.recno, "STR");
            rows.push_back(row);
        });
    } catch (const FileError& error) {
        // A record that does not read, such as a day that its month lacks, is named with the file.
        refuse(error.text());
    }
    // A file without rows comes back empty from here; storeUnitPeriod() is what refuses it.
    if (!rows.empty())
        requireOnePeriodAndCentre(rows);
    return rows;
}

Idoklady storeUnitPeriod(Books& books, const std::vector<UnitTotal>& rows, const QString& file)
{
    requireOnePeriodAndCentre(rows);
    const Period period(rows.front().obdobi);
    const int centre = rows.front().str;
    std::vector<Kniha> lines;
    lines.reserve(rows.size());
    for (const UnitTotal& row : rows)
        lines.push_back({.ucet = row.ucet, .str = centre, .md = row.md, .dal = row.dal});

    return books.transaction([&] {
        requirePeriodOfYear(books, period);
        // The unit is one of the parent's centres, whether or not its accounts keep them.
        if (books.station.cfstr && centre != 0 && !masterdata::findCentre(books, centre))
            refuse(QString("Importní soubor %1, věta %2: středisko %3 není v číselníku středisek.")
                       .arg(QFileInfo(file).fileName())
                       .arg(rows.front().recno != 0 ? rows.front().recno : RecordNumber(1))
                       .arg(centre));
        // The parent's chart must hold each account, with the unit's centre where the account keeps centres, as
        // for a document typed in.
        for (std::size_t at = 0; at < rows.size(); ++at)
            if (const auto fault = faultOf(
                    books, {.ucet = rows[at].ucet, .str = centre, .md = rows[at].md, .dal = rows[at].dal}, false))
                refuse(QString("Importní soubor %1, věta %2: účet %3, středisko %4: %5")
                           .arg(QFileInfo(file).fileName())
                           .arg(rows[at].recno != 0 ? rows[at].recno : RecordNumber(at + 1))
                           .arg(rows[at].ucet)
                           .arg(centre)
                           .arg(fault->message));
        Idoklady header;
        if (const auto earlier = earlierImport(books, period, centre)) {
            // The new lines are checked before the old ones are removed. The stored header is kept
            // and recounted last, when the replacing lines are in place.
            requireBalanced(books, earlier->druh, lines);
            header = identify(books, *earlier);
            linesOf(books, header).remove();
            appendLines(books, header, lines);
            header = recount(books, header);
        } else {
            header = storeNumbered(books, {.obdobi = period, .pozn = unitDocumentText(centre)}, lines);
        }
        // Month 00 holds opening balances, and their lines carry the same mark as those of the
        // automatic opening of a year. It is set after both branches, so replaced and new lines
        // get it alike.
        if (period.month() == 0)
            linesOf(books, header).edit([](Kniha& line) { line.zust = true; });
        return header;
    });
}

} // namespace obrix::ledger
