/*
 * Selects stored invoices by the user's conditions and turns them into the rows of the invoice
 * book, its posting variant and its exports. selectInvoices gives the invoices together with a
 * text describing the conditions, and the other public functions take such a list. Exports are
 * built from plain lines that share their invoice by pointer, with columns described by a name and
 * a getter. The posting variant matches journal lines to invoices by a text key made of period,
 * type, kind and number, so both sides must build that key in the same way.
 */
#include "invoices/rules/invoice_book.h"

#include "framework/values/text.h"
#include "invoices/rules/invoice_book.table.h"
#include "posting/rules/allocation.h"
#include "posting/rules/open_invoices.h"
#include <map>
#include <memory>

namespace obrix::invoices {

namespace {

bool contains(const QString& where, const QString& wanted)
{
    return where.toUpper().contains(wanted.toUpper());
}

// A type without a record gives an empty name.
QString typeName(Books& books, const QString& type)
{
    const auto found = books.drufakt.find(Drufakt::Drufa == type);
    return found ? found->nazfa : QString();
}

// Makes a column with three decimals. The precision is set on the finished column, so such a
// column cannot be written as a bare name and getter like its neighbours.
template <class Row>
Derived<Row> rate(const QString& name, std::function<Decimal(const Row&)> get)
{
    Derived<Row> column(name, std::move(get));
    column.field.decimals = 3;
    return column;
}

/// What an export shows of a journal line.
struct Entry {
    Period obdobi;
    int ucet = 0, str = 0;
    QString zak;
    Decimal md, dal;
};

/// A plain row for the columns of an export. The lines of one invoice share it.
struct Line {
    std::shared_ptr<const Faktury> invoice;
    Entry entry;
};

// Kept apart from partnerColumns because journalExport puts its currency columns between the two
// groups. The order here is the order of the columns in the exports.
std::vector<Derived<Line>> invoiceColumns()
{
    return {{"obdobi", [](const Line& line) { return line.invoice->obdfa; }},
            {"druh", [](const Line& line) { return line.invoice->drufa; }},
            {"sbornik", [](const Line& line) { return line.invoice->sbofa; }},
            {"vars", [](const Line& line) { return line.invoice->cisfa; }},
            {"castka", [](const Line& line) { return line.invoice->casfa; }}};
}

std::vector<Derived<Line>> partnerColumns()
{
    return {{"doslo", [](const Line& line) { return line.invoice->prifa; }},
            {"splatno", [](const Line& line) { return line.invoice->datfa; }},
            {"partner", [](const Line& line) { return line.invoice->cfmfa; }},
            {"nazev1", [](const Line& line) { return line.invoice->ad1fa; }},
            {"nazev2", [](const Line& line) { return line.invoice->ad2fa; }}};
}

// Takes `more` by value and moves its elements out, so a caller can pass a temporary list of
// columns.
template <class T>
void append(std::vector<T>& to, std::vector<T> more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

Dataset invoiceExport(const std::vector<Faktury>& invoices)
{
    std::vector<Line> lines;
    lines.reserve(invoices.size());
    // One line for each invoice. The journal entry stays empty, since no column of this export
    // reads it.
    for (const Faktury& invoice : invoices)
        lines.push_back({std::make_shared<const Faktury>(invoice), {}});
    // The currency columns of a crown invoice are left empty or zero, whatever the row holds. The
    // getters capture this test by value, so they do not depend on a local variable of this
    // function.
    const auto foreign = [](const Line& line) { return line.invoice->cizmfa; };
    auto columns = invoiceColumns();
    append(columns, partnerColumns());
    append(
        columns,
        std::vector<Derived<Line>>{
            {"kuhrade", [](const Line& line) { return line.invoice->zbyfa; }},
            {"nedaneno", [](const Line& line) { return line.invoice->casfa0; }},
            {"zaklad", [](const Line& line) { return line.invoice->casfa1 + line.invoice->casfa2; }},
            {"dph", [](const Line& line) { return line.invoice->danfa1 + line.invoice->danfa2; }},
            {"cm_mena", [=](const Line& line) { return foreign(line) ? line.invoice->menafa : QString(); }},
            rate<Line>("cm_kurs", [=](const Line& line) { return foreign(line) ? line.invoice->kursfa : Decimal(); }),
            {"cm_castka", [=](const Line& line) { return foreign(line) ? line.invoice->casmfa : Decimal(); }},
            {"cm_kuhr", [=](const Line& line) { return foreign(line) ? line.invoice->zbyfam : Decimal(); }}});
    return Dataset::of(std::move(lines), std::move(columns));
}

Dataset journalExport(Books& books, const std::vector<Faktury>& invoices)
{
    // Finds the invoice of a journal line by its ID, and lets all lines of one invoice share a
    // single copy of it.
    std::map<QString, std::shared_ptr<const Faktury>> byId;
    std::vector<QString> ids;
    for (const Faktury& invoice : invoices) {
        byId.emplace(invoice.id, std::make_shared<const Faktury>(invoice));
        ids.push_back(invoice.id);
    }
    std::vector<Line> lines;
    books.hlaknif.where(oneOf(Hlaknif::Did, ids)).forEach([&](const Hlaknif& entry) {
        // at() relies on the query above, which gives only lines whose did is one of the collected
        // IDs.
        lines.push_back({byId.at(entry.did), {entry.obdobi, entry.ucet, entry.str, entry.zak, entry.md, entry.dal}});
    });
    // Invoices may have been chosen and still have no journal lines. That is refused here, so no
    // empty export is made.
    if (lines.empty())
        throw Refusal("Žádná faktura neodpovídá Vaší podmínce.");
    // Orders by the invoice only: period, then type in Czech order, then number. As the sort is
    // stable, the lines of one invoice keep the order in which they were read.
    std::ranges::stable_sort(lines, [](const Line& a, const Line& b) {
        if (a.invoice->obdfa != b.invoice->obdfa)
            return a.invoice->obdfa < b.invoice->obdfa;
        if (const int types = czechCompare(a.invoice->drufa, b.invoice->drufa); types != 0)
            return types < 0;
        return a.invoice->sbofa < b.invoice->sbofa;
    });
    auto columns = invoiceColumns();
    append(columns, std::vector<Derived<Line>>{{"cizm", [](const Line& line) { return line.invoice->cizmfa; }},
                                               {"cas_ciszm", [](const Line& line) { return line.invoice->casmfa; }},
                                               {"mena", [](const Line& line) { return line.invoice->menafa; }}});
    append(columns, partnerColumns());
    // uc_obd is the period of the journal line. It can differ from obdobi, the invoice's own, when
    // the posting was written later.
    append(columns, std::vector<Derived<Line>>{{"uc_obd", [](const Line& line) { return line.entry.obdobi; }},
                                               {"ucet", [](const Line& line) { return line.entry.ucet; }},
                                               {"str", [](const Line& line) { return line.entry.str; }},
                                               {"md", [](const Line& line) { return line.entry.md; }},
                                               {"dal", [](const Line& line) { return line.entry.dal; }}});
    return Dataset::of(std::move(lines), std::move(columns));
}

std::vector<PartnerTurnover> turnovers(Books& books, const std::vector<Faktury>& invoices)
{
    std::map<qint64, PartnerTurnover> partners;
    for (const Faktury& invoice : invoices) {
        // The first invoice of a partner creates its entry with all sums at zero.
        PartnerTurnover& sums = partners[invoice.cfmfa];
        sums.partner = invoice.cfmfa;
        sums.castka += invoice.casfa;
        // An invoice with zrufa set still counts in castka and the other sums, but adds nothing to
        // kuhrade.
        if (!invoice.zrufa)
            sums.kuhrade += invoice.zbyfa;
        sums.zaklad += invoice.casfa1 + invoice.casfa2;
        sums.nedaneno += invoice.casfa0;
        sums.zaklad1 += invoice.casfa1;
        sums.zaklad2 += invoice.casfa2;
    }
    std::vector<PartnerTurnover> rows;
    for (auto& [number, sums] : partners) {
        // The partner is looked up once, after the summing. A number without a record keeps its
        // sums and has empty names.
        if (const auto partner = books.afm.find(Afm::Fcis == number)) {
            sums.nazev1 = partner->fna1;
            sums.nazev2 = partner->fna2;
            sums.ulice = partner->fuli;
            sums.mesto = partner->fobe;
            sums.psc = partner->fpsc;
            // The postal code is filled to five digits, so 2501 gives "02501" before the town.
            // Code 0 means none, and the town stands alone.
            sums.obec = partner->fpsc == 0 ? partner->fobe : zeroFilled(partner->fpsc, 5) + u' ' + partner->fobe;
        }
        rows.push_back(sums);
    }
    // The largest zaklad comes first. Partners with equal sums stay in the order of their numbers,
    // which the map gave them.
    std::ranges::stable_sort(rows, std::greater{}, &PartnerTurnover::zaklad);
    return rows;
}

// Each part has a fixed width, so keys sort by period first and can be cut by position. A period
// whose number() is 202403, type "FD", kind "A" and number 42 give "202403FDA 000042". postedLines
// relies on the first six and the last six characters.
QString invoiceKey(Period period, const QString& type, const QString& kind, qint64 number)
{
    return QString("%1%2%3%4")
        .arg(period.number(), 6, 10, QChar('0'))
        .arg(type, kind.leftJustified(2))
        .arg(number, 6, 10, QChar('0'));
}

/// A line of the posting variant, under the invoice that it belongs to.
struct PostedLine {
    std::shared_ptr<const Faktury> invoice;
    QString uklic, xtridit;
    int xucet = 0, xstr = 0;
    QString xzak;
    Decimal xcastka;
    bool xopak = false;
};

/// The lines of each invoice that are neither on its own account nor on its VAT accounts, and are above 1 CZK.
std::vector<PostedLine> postedLines(Books& books, const std::vector<Faktury>& invoices)
{
    const auto keyOf = [](const Faktury& invoice) {
        return invoiceKey(invoice.obdfa, "F" + invoice.smefa, invoice.drufa, invoice.sbofa);
    };
    // Only what the book shows of the lines of the chosen invoices is kept: a book of one month must not hold the
    // journal of the year.
    std::map<QString, std::vector<Entry>> journal;
    // The empty entries made here serve as the filter below: a journal line whose key is not among
    // them is skipped.
    for (const Faktury& invoice : invoices)
        journal.try_emplace(keyOf(invoice));
    // Lines of both sides are read. The side is part of the key, so a supplier and a customer
    // invoice with the same period, kind and number stay apart.
    books.hlaknif.where(oneOf(Hlaknif::Dtyp, {"FD", "FO"})).forEach([&](const Hlaknif& line) {
        if (const auto lines = journal.find(invoiceKey(line.dobdobi, line.dtyp, line.ddruh, line.dintcis));
            lines != journal.end())
            lines->second.push_back({line.obdobi, line.ucet, line.str, line.zak, line.md, line.dal});
    });
    const bool perSide = books.dod.row().dcsfa;
    std::map<QString, std::optional<Drufakt>> types;
    std::vector<PostedLine> rows;
    for (const Faktury& invoice : invoices) {
        const auto shared = std::make_shared<const Faktury>(invoice);
        const QString key = keyOf(invoice);
        // With dcsfa set, type and kind are left out of the sort key, and invoices of all kinds
        // run together by period and number: "202403FDA 000042" sorts as "202403000042". uklic
        // keeps the full key, which still tells the invoices apart.
        const QString sortKey = perSide ? key.left(6) + key.right(6) : key;
        const std::size_t first = rows.size();
        // Each type is looked up once. A type that was not found is remembered too, as an empty
        // optional.
        auto known = types.find(invoice.drufa);
        if (known == types.end())
            known = types.emplace(invoice.drufa, books.drufakt.find(Drufakt::Drufa == invoice.drufa)).first;
        // An invoice whose type has no record gets no lines here, as its accounts are unknown, and
        // falls through to the single empty row below.
        if (const auto& type = known->second) {
            for (const Entry& line : journal[key]) {
                // The usual direction of each side comes out positive: 100 on md is 100 for a
                // supplier invoice and -100 for a customer one.
                const Decimal amount = invoice.smefa == "D" ? line.md - line.dal : line.dal - line.md;
                // The invoice's own account too, which is the type's unless the type has been given another since.
                if (line.ucet == type->uctfa || line.ucet == invoice.anufa || line.ucet == type->ud1fa ||
                    line.ucet == type->ud2fa || amount.abs() <= 1)
                    continue;
                // Account and centre are added to the sort key at fixed widths, so lines of an
                // invoice follow by account, then by centre. Account 518000 and centre 2 add
                // "00518000002". Without the zeros, a shorter account number would sort in the
                // wrong place.
                rows.push_back(
                    {shared, key,
                     QString("%1%2%3").arg(sortKey).arg(line.ucet, 8, 10, QChar('0')).arg(line.str, 3, 10, QChar('0')),
                     line.ucet, line.str, line.zak, amount});
            }
        }
        // An invoice with no line left still appears in the book, as one row with account 0 and
        // amount zero. Its short sort key puts it in its place among the others.
        if (rows.size() == first)
            rows.push_back({.invoice = shared, .uklic = key, .xtridit = sortKey});
    }
    std::ranges::stable_sort(
        rows, [](const PostedLine& a, const PostedLine& b) { return czechCompare(a.xtridit, b.xtridit) < 0; });
    // Marks a row that repeats the invoice of the row above, which makes sense only after the
    // sort. Three rows of one invoice in a run get false, true, true.
    for (std::size_t row = 1; row < rows.size(); ++row)
        rows[row].xopak = rows[row].uklic == rows[row - 1].uklic;
    return rows;
}

} // namespace

BookConditions BookConditions::initial(Books& books, const QString& side)
{
    const Dod company = books.dod.row();
    const Period open = side == "D" ? company.dobdd : company.dobdo;
    // Period and due date are filled in but switched off. The period runs from the open month of
    // the side to that same month, so switching it on chooses one month.
    return {.side = side, .periods = {false, open, open}, .dueDates = {false, QDate(1999, 1, 1), books.station.datum}};
}

// Works in two stages: conditions on plain columns go into the query, while searches within texts
// are made on the rows it returned. Each condition in use also adds a word to the description. One
// that is ticked but left blank is ignored in both.
SelectedInvoices selectInvoices(Books& books, const BookConditions& conditions)
{
    posting::ConditionBuilder<Faktury> builder;
    builder.podm = posting::sideOf(conditions.side);
    builder.add(Faktury::Obdfa, "OBDOBĺ", conditions.periods);
    if (const QString type = conditions.type.trimmed(); conditions.byType && !type.isEmpty())
        builder.add(Faktury::Drufa == type, "FAKT=" + type);
    // The bounds are rebuilt with int to match the type of the sbofa column.
    builder.add(Faktury::Sbofa, "SB.Č.",
                Bounds<int>{conditions.numbers.on, int(conditions.numbers.from), int(conditions.numbers.to)});
    builder.add(Faktury::Datfa, "SPL", conditions.dueDates);
    builder.add(Faktury::Casfa, "ČÁSTKA", conditions.amounts);
    builder.add(Faktury::Cisfa, "VARS", conditions.symbols);
    if (conditions.byPartner)
        builder.add(Faktury::Cfmfa == conditions.partner, "PART=" + QString::number(conditions.partner));

    // The query is final from here on. Later conditions can only remove rows.
    auto rows = books.faktury.where(builder.podm).rows();
    if (const QString text = conditions.text.trimmed(); conditions.byText && !text.isEmpty()) {
        builder.words.push_back("TEXT-" + text);
        // The two names are joined without a space, so a match may run from the end of one into
        // the start of the other.
        std::erase_if(rows, [&](const Faktury& row) { return !contains(row.ad1fa + row.ad2fa, text); });
    }
    if (const QString account = conditions.account.trimmed(); conditions.byAccount && !account.isEmpty()) {
        builder.words.push_back("ÚČET-" + account);
        std::erase_if(rows, [&](const Faktury& row) { return !contains(row.uctfa, account); });
    }
    // Record order within a side is the order of the plain book. Callers that want another one
    // sort again, as byType does.
    std::ranges::stable_sort(rows, {}, [](const Faktury& row) { return std::tuple(row.smefa, row.recno); });
    // Put in last but at the front, so the text begins with the side. Type CF and partner 12 on
    // the supplier side give "DOD.F. & FAKT=CF & PART=12".
    builder.words.push_front(conditions.side == "D" ? "DOD.F." : "ODB.F.");
    return {std::move(rows), builder.words.join(" & ")};
}

std::vector<Faktury> byType(std::vector<Faktury> invoices)
{
    // Types in Czech order, "ČF" before "DF"; invoices of a type in the order they were entered.
    std::ranges::stable_sort(invoices, [](const Faktury& a, const Faktury& b) {
        // The record number decides within a type, so the result does not depend on the order of
        // the list passed in.
        const int types = czechCompare(a.drufa, b.drufa);
        return types != 0 ? types < 0 : a.recno < b.recno;
    });
    return invoices;
}

Dataset invoiceRows(Books& books, const std::vector<Faktury>& invoices)
{
    // Each type name is looked up once and not for each row. The column holds its own copy of the
    // map, and at() finds each type because the map is built from the same invoices.
    std::map<QString, QString> names;
    for (const Faktury& invoice : invoices)
        names.try_emplace(invoice.drufa, typeName(books, invoice.drufa));
    return Dataset::of(invoices, {{"nazfa", [names](const Faktury& row) { return names.at(row.drufa); }}});
}

Dataset partnerTurnovers(Books& books, const std::vector<Faktury>& invoices)
{
    return Dataset::of(turnovers(books, invoices));
}

Dataset postingRows(Books& books, const std::vector<Faktury>& invoices)
{
    using Row = PostedLine;
    const Station& station = books.station;
    // `xxkonto`: the account, and its centre and job where there are any.
    const auto konto = [&station](const Row& row) {
        // Account 0 marks the row that stands for an invoice without lines, so its text stays
        // empty.
        if (row.xucet == 0)
            return QString();
        // Centre and job are added only when present: centre 2 and job "A1" give the account text
        // followed by "/2-A1", and the job alone gives "-A1".
        QString text = posting::accountText(station, row.xucet);
        if (row.xstr != 0)
            text += '/' + QString::number(row.xstr);
        if (!row.xzak.trimmed().isEmpty())
            text += '-' + row.xzak.trimmed();
        return text;
    };
    // `prvni` is the opposite of `xopak`: true on the row where an invoice begins, so a report can
    // print the invoice's own data there once.
    return Dataset::of(postedLines(books, invoices), {{"uklic", &Row::uklic},
                                                      {"konto", konto},
                                                      {"prvni", [](const Row& row) { return !row.xopak; }},
                                                      {"xucet", &Row::xucet},
                                                      {"xstr", &Row::xstr},
                                                      {"xzak", &Row::xzak},
                                                      {"xcastka", &Row::xcastka},
                                                      {"xopak", &Row::xopak},
                                                      {"obdfa", [](const Row& row) { return row.invoice->obdfa; }},
                                                      {"drufa", [](const Row& row) { return row.invoice->drufa; }},
                                                      {"sbofa", [](const Row& row) { return row.invoice->sbofa; }},
                                                      {"cisfa", [](const Row& row) { return row.invoice->cisfa; }},
                                                      {"ad1fa", [](const Row& row) { return row.invoice->ad1fa; }},
                                                      {"ad2fa", [](const Row& row) { return row.invoice->ad2fa; }},
                                                      {"datfa", [](const Row& row) { return row.invoice->datfa; }},
                                                      {"casfa", [](const Row& row) { return row.invoice->casfa; }}});
}

// Variant 5 sums by partner and variant 6 lists journal lines, which it refuses when there are
// none. Any other number gives the plain export with one line for each invoice.
Dataset bookExport(Books& books, const std::vector<Faktury>& invoices, int variant)
{
    if (variant == 5)
        return partnerTurnovers(books, invoices);
    if (variant == 6)
        return journalExport(books, invoices);
    return invoiceExport(invoices);
}

} // namespace obrix::invoices
