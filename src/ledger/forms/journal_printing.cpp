/*
 * Prints or exports the journal, either from conditions entered in a form or from lines the
 * browser hands over. `t0denik` runs the `JournalPrints` form, whose controls write into
 * `chosen_`; printing and exporting both go through `tiskni`, which fetches the rows for the
 * chosen form, wraps them in a `Dataset` with derived columns and passes them to `out`.
 * `printJournal` goes round the form but uses the same journal dataset and the same heading values
 * from `valuesOf`.
 */
#include "ledger/forms/journal_printing.h"

#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"
#include "ledger/rules/journal_area.h"
#include "ledger/rules/journal_prints.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/account_names.h"
#include "posting/rules/numbering.h"

#include "masterdata/rules/accounts.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace obrix::ledger {

using namespace ui;

namespace {

// Builds the columns that are looked up rather than stored in a row. The account and centre tables
// are read once into hashes, which the lambdas capture by value, so they stay valid after this
// function returns. A number that is missing from its hash gives an empty text.
template <class Row>
std::vector<Derived<Row>> namesOf(Books& books, const std::vector<Row>& rows)
{
    QHash<int, QString> accounts, centres;
    books.anucty.all().forEach(
        [&](const Anucty& row) { accounts[row.aucet] = masterdata::txanazev(books.station, row); });
    books.str.all().forEach([&](const Str& row) { centres[row.scis] = row.snaz; });
    std::vector<Derived<Row>> names{{"nazev", [accounts](const Row& row) { return accounts.value(row.ucet); }}};
    // The centre name is added only where `str` is an int. A `Row` must have a member `str` in any
    // case, or `decltype(Row::str)` does not compile; `dintcis` below is tested with `requires`
    // and may be absent.
    if constexpr (std::same_as<decltype(Row::str), int>)
        names.push_back({"snaz", [centres](const Row& row) { return centres.value(row.str); }});
    if constexpr (requires(Row row) { row.dintcis; }) {
        // A saldo line keeps no document of its own where all books are listed: it is named by the invoice that it
        // settles, as the browser names it.
        QHash<qint64, QString> settled;
        // The settled invoices are read here, so the lambda below only looks in the hash and needs
        // no access to the tables.
        for (const Row& row : rows)
            if (row.dtyp == "UC")
                settled[row.precn] = documentOf(books.hlaknif.read(row.precn));
        // Types that begin with P pass their `dpor` on to the document's name; for the others 0
        // goes in its place.
        names.push_back({"doklad", [settled](const Row& row) {
                             return row.dtyp == "UC" ? settled.value(row.precn)
                                                     : poznden(row.dtyp, row.ddruh, row.dintcis,
                                                               row.dtyp.startsWith('P') ? row.dpor : 0);
                         }});
    }
    return names;
}

/// Marks the last line of each accounting case, under which the journal draws a line.
template <class Row, class Key>
Derived<Row> endsOfCases(const std::vector<Row>& rows, Key key)
{
    // Compares each row with the next one, so the rows of a case must stand together: keys A, A, B
    // mark the second and the third row, while A, B, A mark all three. The marks are kept by
    // `precn`, which therefore has to be unique among the rows. An empty list marks nothing.
    QSet<qint64> last;
    for (std::size_t at = 0; at < rows.size(); ++at)
        if (at + 1 == rows.size() || key(rows[at]) != key(rows[at + 1]))
            last.insert(rows[at].precn);
    return {"podtrh", [last](const Row& row) { return last.contains(row.precn); }};
}

Dataset journalDataset(Books& books, const std::vector<JournalRow>& rows)
{
    std::vector<Derived<JournalRow>> derived = namesOf(books, rows);
    // `dpor` is part of the key, so two rows of one document that differ only in it count as
    // separate cases.
    derived.push_back(endsOfCases(
        rows, [](const JournalRow& row) { return std::tuple(row.dtyp, row.ddruh, row.dintcis, row.dpor); }));
    return Dataset::of(rows, derived);
}

/// A bank item is numbered by its statement and line, as the bank's own prints number it.
Dataset dayJournalDataset(Books& books, const std::vector<DayJournalRow>& rows, QChar area)
{
    std::vector<Derived<DayJournalRow>> derived = namesOf(books, rows);
    derived.push_back(endsOfCases(rows, [](const DayJournalRow& row) { return row.precn1; }));
    derived.push_back({"cislo", [bank = area == u'B'](const DayJournalRow& row) {
                           return bank ? posting::statementLineText(row.cvup) : QString::number(row.cvup);
                       }});
    return Dataset::of(rows, derived);
}

/// The invoice books list their lines without the document's ID.
Dataset withoutId(const Dataset& rows)
{
    Fields fields;
    // Maps the new field numbers to the old ones. If DID is field 2 of five, this holds 0, 1, 3,
    // 4, and a request for new field 2 reads old field 3.
    std::vector<int> kept;
    for (int at = 0; at < static_cast<int>(rows.fields().size()); ++at)
        if (rows.fields()[at].name != "DID") {
            fields.push_back(rows.fields()[at]);
            kept.push_back(at);
        }
    // The lambda holds its own copies of the source and of the map, because the result outlives
    // both locals.
    return {fields, rows.size(), [rows, kept](int row, int field) { return rows.at(row, kept[field]); }};
}

report::Values valuesOf(Books& books, const JournalConditions& chosen, const QString& condition = {})
{
    // The book as the account movements name it: " ", "P", "B", "FD" or "FO".
    const QString book = chosen.area == u'D' || chosen.area == u'O' ? "F" + QString(chosen.area) : QString(chosen.area);
    // `plen` is the length of `podm`: 2 for "FD" or "FO", and 1 for "P", "B" or " ".
    return {{"podm", book},
            {"plen", static_cast<int>(book.size())},
            {"qdenik", QString(chosen.area)},
            {"qqood", chosen.from},
            {"qqodo", chosen.to},
            {"qqtyp", chosen.kind},
            {"qquct", chosen.account},
            {"_pstr", chosen.centre},
            {"qdatod", chosen.dayFrom},
            {"qdatdo", chosen.dayTo},
            {"ipodtrh", chosen.underline},
            {"ipodm", true},
            {"podmp", condition},
            {"vyber", bookCaption(chosen)},
            {"tstr", books.station.cfstr},
            {"tzak", books.station.cfzak},
            {"po_str", chosen.form == JournalForm::TurnoversByCentre}};
}

class JournalPrints {
public:
    JournalPrints(Books& books, QChar area) : books_(books), chosen_(JournalConditions::initial(books, area)) {}

    void run()
    {
        const QChar area = chosen_.area;
        Form form(books_, "Tisky z účetního deníku");
        const auto movements = [this] { return movementsChosen(); };
        form.table([&] {
            // The period is switched off only while days really apply. `byDays` can stay ticked
            // after another form is chosen, so each place that uses it asks `journalEnabled` as
            // well.
            form.row("Období (RRRR/MM):", periodRange(chosen_.from, chosen_.to).enabledIf([this] {
                return !(journalEnabled() && chosen_.byDays);
            }));
            form.row(label(area == u'P'   ? "Pokladna:"
                           : area == u'B' ? "Banka:"
                                          : "Druh faktur:")
                         .visibleIf(area != u' '),
                     text(chosen_.kind, 2).upper().visibleIf(area != u' '));
            form.row("Analytický účet:", masterdata::aucet(books_, chosen_.account).enabledIf(movements));
            form.row("Středisko (999=vše):", number(chosen_.centre, 3).enabledIf(movements));
        });
        Choices choices{"Účetní deník",   "Souhrnné obraty po účtech", "Souhrnné obraty - účty / střediska",
                        "Pohyby na účtu", "Pohyby na účtu - jen MD",   "Pohyby na účtu - jen DAL",
                        "Kontrola obratů"};
        // The journal itself is offered only for a single book, not for all of them together.
        choices[0].enabledIf = [area] { return area != u' '; };
        // The options work on an int, so the choice is mirrored here and cast back on each change.
        // The texts above must therefore stand in the order of `JournalForm`; inserting one in the
        // middle shifts the meaning of those after it.
        int form_ = static_cast<int>(chosen_.form);
        form.group("Tvar sestavy", [&] {
            form.row(options(form_, choices).onChange([&] { chosen_.form = static_cast<JournalForm>(form_); }));
        });
        form.row(check(chosen_.underline, "Podtrhávat účetní případy v deníku")
                     .enabledIf([this] { return chosen_.form == JournalForm::Journal; })
                     .visibleIf(area != u' '));
        form.row(
            check(chosen_.byDays, "Za dny pohybu:").enabledIf([this] { return journalEnabled(); }),
            dateRange(chosen_.dayFrom, chosen_.dayTo).enabledIf([this] { return journalEnabled() && chosen_.byDays; }));
        // An empty file name means printing, any other one an export to that file.
        form.row(cnt_tisk([this] { tiskni({}); }, [this](const QString& file) { return tiskni(file); }));
        form.run();
    }

private:
    // Relies on the order of the enumeration: the account and centre boxes are open for
    // `Movements` and each form that follows it.
    bool movementsChosen() const { return chosen_.form >= JournalForm::Movements; }
    // Choosing by days exists only for the journal of the cash (P) and bank (B) books.
    bool journalEnabled() const
    {
        return chosen_.form == JournalForm::Journal && (chosen_.area == u'P' || chosen_.area == u'B');
    }

    // Sends the rows to the printer or to a file. `layout` and the heading values serve printing
    // only; an export gets the account texts added instead.
    void out(const QString& layout, const Dataset& rows, const QString& file, bool keepsId = true)
    {
        const Dataset listed = keepsId ? rows : withoutId(rows);
        if (file.isEmpty())
            tiskw(books_, layout, listed, valuesOf(books_, chosen_));
        else
            copytoxls(books_, masterdata::withAccountTexts(books_.station, listed), file);
    }

    bool tiskni(const QString& file)
    {
        const bool invoices = chosen_.area == u'D' || chosen_.area == u'O';
        switch (chosen_.form) {
        case JournalForm::Journal:
            // Only cash and bank books get past this test, so the day journal needs no removal of
            // the ID for invoice books.
            if (chosen_.byDays && journalEnabled()) {
                out("r0denikd", dayJournalDataset(books_, dayJournalRows(books_, chosen_), chosen_.area), file);
                return true;
            }
            // The last argument is false for the books D and O, which drops the column DID.
            out("r0denik", journalDataset(books_, journalRows(books_, chosen_)), file, !invoices);
            return true;
        case JournalForm::Turnovers:
        case JournalForm::TurnoversByCentre: {
            const bool byCentre = chosen_.form == JournalForm::TurnoversByCentre;
            const std::vector<TurnoverRow> rows = turnoverRows(books_, chosen_, byCentre);
            out("r0obraty", Dataset::of(rows, namesOf(books_, rows)), file);
            return true;
        }
        case JournalForm::Check:
            // The document as the journal names it; the line of a split cash document has a column of its own.
            out("r0denikk",
                Dataset::of(
                    checkRows(books_, chosen_),
                    {{"doklad", [](const CheckRow& row) { return poznden(row.dtyp, row.ddruh, row.dintcis); }}}),
                file);
            return true;
        // The forms of account movements share this branch; `movementRows` gets all of `chosen_`,
        // including the form, so the branch does not tell them apart.
        default: {
            const std::vector<JournalRow> rows = movementRows(books_, chosen_);
            out("r0ucet", Dataset::of(rows, namesOf(books_, rows)), file, false);
            return true;
        }
        }
    }

    Books& books_;
    JournalConditions chosen_;
};

} // namespace

void printJournal(Books& books, QChar area, const std::vector<Hlaknif>& lines, const QString& condition)
{
    // Starts from the same conditions as the form, which supply the heading values that the lines
    // do not give.
    JournalConditions chosen = JournalConditions::initial(books, area);
    // The browser's condition need not name the months; the heading gives those of the lines.
    if (const auto [first, last] = std::ranges::minmax_element(lines, {}, &Hlaknif::obdobi); first != lines.end()) {
        // For an empty list `minmax_element` returns the end twice, and the initial months stay.
        // Lines of 2024/03, 2024/01 and 2024/02 give a heading from 2024/01 to 2024/03, whatever
        // their order.
        chosen.from = first->obdobi;
        chosen.to = last->obdobi;
    }
    tiskw(books, "r0denik", journalDataset(books, journalRowsOf(books, area, lines)),
          valuesOf(books, chosen, condition));
}

void t0denik(Books& books, QChar area)
{
    JournalPrints(books, area).run();
}

} // namespace obrix::ledger
