/*
 * Turns the stored journal lines into the rows of the journal's prints. The chosen conditions
 * become one filter in baseSelection, the matching lines pass one by one through rowOf, and the
 * public functions then sort them by document, sum them in ordered maps or keep only those that do
 * not balance. The prints by days go the other way: they start from the cash documents or bank
 * items and look up the lines of each. The books are only read here, and nothing is remembered
 * from one call to the next.
 */
#include "ledger/rules/journal_prints.h"

#include "framework/values/errors.h"
#include "framework/values/text.h"
#include "ledger/rules/journal_area.h"

#include <QHash>
#include <algorithm>
#include <map>

namespace obrix::ledger {

namespace {

bool isInvoiceArea(QChar area)
{
    return area == u'D' || area == u'O';
}

/// The lines of the periods and of the kind. In an invoice book a saldo line counts under the invoice it settles.
Where<Hlaknif> baseSelection(const JournalConditions& chosen)
{
    Where<Hlaknif> lines = areaLines(chosen.area) && between(Hlaknif::Obdobi, chosen.from, chosen.to);
    if (chosen.kind.isEmpty())
        return lines;
    // A line of type "UC" is tested by the kind in its s-columns, not by its own. With the kind
    // "D1" chosen, a UC line with ddruh "B1" and sdruh "D1" is taken, while one with ddruh "D1"
    // and another sdruh is not.
    if (isInvoiceArea(chosen.area))
        return lines && ((Hlaknif::Dtyp != "UC" && Hlaknif::Ddruh == chosen.kind) ||
                         (Hlaknif::Dtyp == "UC" && Hlaknif::Sdruh == chosen.kind));
    return lines && Hlaknif::Ddruh == chosen.kind;
}

// In the invoice books the s-columns of a UC line replace its own document columns, so that
// sorting and summing by document place it with the invoice. This must agree with baseSelection,
// which chooses such lines by the same sdruh. dpor becomes 0, so that the number from the line's
// own document does not set it apart.
JournalRow rowOf(const Hlaknif& line, QChar area)
{
    JournalRow row = convertRow<JournalRow>(line);
    row.precn = line.recno;
    if (isInvoiceArea(area) && line.dtyp == "UC") {
        row.dtyp = line.styp;
        row.ddruh = line.sdruh;
        row.dobdobi = line.sobdobi;
        row.dintcis = line.sintcis;
        row.dpor = 0;
    }
    return row;
}

/// Each line of the selection as a row of the journal, one at a time.
void forEachSelected(Books& books, const JournalConditions& chosen, const Where<Hlaknif>& more,
                     const std::function<void(const JournalRow&)>& visit)
{
    // An empty `more` adds no restriction, which checkRows and the default of selectedRows rely
    // on.
    books.hlaknif.where(baseSelection(chosen) && more).forEach([&](const Hlaknif& line) {
        visit(rowOf(line, chosen.area));
    });
}

std::vector<JournalRow> selectedRows(Books& books, const JournalConditions& chosen, const Where<Hlaknif>& more = {})
{
    std::vector<JournalRow> rows;
    forEachSelected(books, chosen, more, [&](const JournalRow& row) { rows.push_back(row); });
    return rows;
}

/// By kind, type and number, the codes in Czech order as the sorted journal has them: "ČS" before "KB", "CH" after "H".
void sortByDocument(std::vector<JournalRow>& rows)
{
    std::ranges::sort(rows, [](const JournalRow& a, const JournalRow& b) {
        if (const int kinds = czechCompare(a.ddruh, b.ddruh); kinds != 0)
            return kinds < 0;
        if (const int types = czechCompare(a.dtyp, b.dtyp); types != 0)
            return types < 0;
        // The record number comes last because the sort is not stable: without it, lines of one
        // document could change places from one print to the next.
        return std::tuple(a.dintcis, a.dpor, a.precn) < std::tuple(b.dintcis, b.dpor, b.precn);
    });
}

/// Remembers the texts of cash documents by their ID.
class CashTexts {
public:
    explicit CashTexts(Books& books) : books_(books), secondLine_(books.dod.row().dpoznpo) {}

    // A document that is not found is remembered too, with an empty text, so each ID is looked up
    // at most once however many lines share it.
    QString of(const QString& id)
    {
        if (id.isEmpty())
            return {};
        const auto known = texts_.constFind(id);
        if (known != texts_.constEnd())
            return *known;
        QString text;
        // The second text is used only when the company's setting asks for it and the document has
        // one; otherwise the first stands.
        if (const auto document = books_.pokladna.find(Pokladna::Id == id))
            text = secondLine_ && !document->naz2po.isEmpty() ? document->naz2po : document->nazpo;
        return texts_[id] = text;
    }

    // Fills only rows without a text whose type begins with "P", and leaves the other rows alone.
    // `idOf` tells which column holds the document's ID, as the two kinds of rows differ in it.
    // Callers must name Row, since it cannot be deduced from a lambda passed as a std::function.
    template <class Row>
    void fill(std::vector<Row>& rows, const std::function<QString(const Row&)>& idOf)
    {
        for (Row& row : rows)
            if (row.pozn.isEmpty() && row.dtyp.startsWith('P'))
                row.pozn = of(idOf(row));
    }

private:
    Books& books_;
    const bool secondLine_;
    QHash<QString, QString> texts_;
};

// The lowest and highest centre that a typed centre stands for: 512 gives 512 to 512, 599 gives
// 500 to 599, and 999 gives 0 to 999. Where the station keeps no centres, the typed number is
// ignored and the range is the full one.
std::pair<int, int> centreRange(const Station& station, int centre)
{
    if (!station.cfstr || centre == 999)
        return {0, 999};
    if (centre % 100 == 99)
        return {centre - 99, centre};
    return {centre, centre};
}

/// The document's columns, and those of one of its lines.
DayJournalRow dayRowOf(const DayJournalRow& document, const Hlaknif& line)
{
    // The line is converted first and the document's columns are written over it, so for a column
    // that both have, such as dpor, the document's value wins. precn1 is the record of the
    // document, precn that of the line.
    DayJournalRow row = convertRow<DayJournalRow>(line);
    row.id = document.id;
    row.obdp = document.obdp;
    row.oznp = document.oznp;
    row.cvup = document.cvup;
    row.dpor = document.dpor;
    row.datp = document.datp;
    row.nazp = document.nazp;
    row.casp = document.casp;
    row.casv = document.casv;
    row.precn1 = document.precn1;
    row.precn = line.recno;
    return row;
}

std::vector<DayJournalRow> documentsOfDays(Books& books, const JournalConditions& chosen)
{
    std::vector<DayJournalRow> documents;
    if (chosen.area == u'P') {
        Where<Pokladna> days = between(Pokladna::Datpo, chosen.dayFrom, chosen.dayTo);
        if (!chosen.kind.isEmpty())
            days = days && Pokladna::Oznpo == chosen.kind;
        books.pokladna.where(days).forEach([&](const Pokladna& row) {
            documents.push_back({.id = row.id,
                                 .obdp = row.obdpo,
                                 .oznp = row.oznpo,
                                 .cvup = row.cvupo,
                                 .dpor = row.dpor,
                                 .datp = row.datpo,
                                 .nazp = row.nazpo,
                                 .casp = row.caspop,
                                 .casv = row.caspov,
                                 .precn1 = row.recno});
        });
        return documents;
    }
    // Everything but "P" is read as bank here; dayJournalRows has refused the other areas before
    // it calls.
    Where<Platby> days = between(Platby::Datpl, chosen.dayFrom, chosen.dayTo);
    if (!chosen.kind.isEmpty())
        days = days && Platby::Banpl == chosen.kind;
    books.platby.where(days).forEach([&](const Platby& row) {
        // A bank item has one signed amount, which is split into two columns without a sign: 250
        // gives casp 250 and casv 0, while -80 gives casp 0 and casv 80.
        documents.push_back({.id = row.id,
                             .obdp = row.obdpl,
                             .oznp = row.banpl,
                             .cvup = row.cvupl,
                             .datp = row.datpl,
                             .nazp = row.adrpl,
                             .casp = row.caspl > 0 ? row.caspl : Decimal(),
                             .casv = row.caspl > 0 ? Decimal() : -row.caspl,
                             .precn1 = row.recno});
    });
    return documents;
}

} // namespace

JournalConditions JournalConditions::initial(Books& books, QChar area)
{
    const Period lowest = books.dod.row().dobd;
    // The days of movements start at the calendar's day, whatever the working date.
    const QDate today = books.station.clock.today();
    return {.area = area,
            .from = lowest,
            .to = lowest,
            .dayFrom = today,
            .dayTo = today,
            .form = area == u' ' ? JournalForm::Turnovers : JournalForm::Journal};
}

std::vector<JournalRow> journalRows(Books& books, const JournalConditions& conditions)
{
    std::vector<JournalRow> rows = selectedRows(books, conditions);
    sortByDocument(rows);
    // The texts can be filled in after sorting because the text is not among the sort keys.
    if (conditions.area == u'P')
        CashTexts(books).fill<JournalRow>(rows, [](const JournalRow& row) { return row.did; });
    return rows;
}

std::vector<JournalRow> journalRowsOf(Books& books, QChar area, const std::vector<Hlaknif>& lines)
{
    std::vector<JournalRow> rows;
    rows.reserve(lines.size());
    for (const Hlaknif& line : lines)
        rows.push_back(rowOf(line, area));
    if (area == u'P')
        CashTexts(books).fill<JournalRow>(rows, [](const JournalRow& row) { return row.did; });
    return rows;
}

std::vector<DayJournalRow> dayJournalRows(Books& books, const JournalConditions& conditions)
{
    if (conditions.area != u'P' && conditions.area != u'B')
        throw Refusal(onlyCashOrBankByDays);
    std::vector<DayJournalRow> rows;
    for (const DayJournalRow& document : documentsOfDays(books, conditions)) {
        const std::size_t before = rows.size();
        // An empty ID is not searched for: it would match every journal line that has no document
        // ID and put them all under this document.
        if (!document.id.isEmpty())
            books.hlaknif.where(Hlaknif::Did == document.id).forEach([&](const Hlaknif& line) {
                rows.push_back(dayRowOf(document, line));
            });
        // No row was added for this document, so it gets one of its own. Its type is put together
        // from the area and the side of the amount: a cash document with a zero casp becomes "PV",
        // any other "PP", and a bank item "BV" or "BP". For cash that leading "P" also lets the
        // fill below give the row its text.
        if (rows.size() == before) {
            DayJournalRow alone = document;
            alone.dtyp = QString(conditions.area) + (document.casp.isZero() ? "V" : "P");
            alone.ddruh = document.oznp;
            alone.dintcis = document.cvup;
            rows.push_back(alone);
        }
    }
    if (conditions.area == u'P')
        CashTexts(books).fill<DayJournalRow>(rows, [](const DayJournalRow& row) { return row.id; });
    return rows;
}

std::vector<TurnoverRow> turnoverRows(Books& books, const JournalConditions& conditions, bool byCentre)
{
    std::map<std::pair<int, int>, TurnoverRow> sums;
    books.hlaknif.where(baseSelection(conditions)).forEach([&](const Hlaknif& line) {
        // Without centres every line falls under centre 0 of its account, so the same map serves
        // both prints. Debits of 100 on centre 10 and 50 on centre 20 of one account give one row
        // of 150, or two rows by centre. The map's key order is the order of the print.
        TurnoverRow& row = sums[{line.ucet, byCentre ? line.str : 0}];
        row.ucet = line.ucet;
        row.str = byCentre ? QString::number(line.str) : QString();
        row.md += line.md;
        row.dal += line.dal;
    });
    std::vector<TurnoverRow> rows;
    rows.reserve(sums.size());
    for (const auto& [key, row] : sums)
        rows.push_back(row);
    return rows;
}

std::vector<JournalRow> movementRows(Books& books, const JournalConditions& conditions)
{
    const auto [low, high] = centreRange(books.station, conditions.centre);
    Where<Hlaknif> wanted = Hlaknif::Ucet == conditions.account && between(Hlaknif::Str, low, high);
    // The test is for a difference from zero, not for a positive amount, so negative debits and
    // credits stay among the movements.
    if (conditions.form == JournalForm::DebitMovements)
        wanted = wanted && Hlaknif::Md != 0;
    if (conditions.form == JournalForm::CreditMovements)
        wanted = wanted && Hlaknif::Dal != 0;
    std::vector<JournalRow> rows = selectedRows(books, conditions, wanted);
    sortByDocument(rows);
    return rows;
}

std::vector<CheckRow> checkRows(Books& books, const JournalConditions& conditions)
{
    using Key = std::tuple<Period, QString, QString, Period, qint64, int>;
    // Types and kinds of documents in Czech order.
    std::map<Key, CheckRow, CzechTupleLess> sums;
    // Summed as the lines come: a check of a year must not hold the year's journal.
    forEachSelected(books, conditions, {}, [&](const JournalRow& line) {
        CheckRow& row = sums[{line.obdobi, line.dtyp, line.ddruh, line.dobdobi, line.dintcis, line.dpor}];
        // The right side is worked out in full before the assignment, so row.md and row.dal there
        // are still the sums so far, zero for a new document.
        row = {.obdobi = line.obdobi,
               .dtyp = line.dtyp,
               .ddruh = line.ddruh,
               .dobdobi = line.dobdobi,
               .dintcis = line.dintcis,
               .dpor = line.dpor,
               .md = row.md + line.md,
               .dal = row.dal + line.dal};
    });
    std::vector<CheckRow> rows;
    // Sides of 100 and 100 drop out, while 100 and 90 stay.
    for (const auto& [key, row] : sums)
        if (row.md != row.dal)
            rows.push_back(row);
    return rows;
}

QString bookCaption(const JournalConditions& conditions)
{
    // Only the captions of turnovers carry the kind: "-BANKA B1" for them, "-BANKA" for the other
    // forms. All books together give a single blank whatever the form.
    const bool spaced = conditions.form == JournalForm::Turnovers || conditions.form == JournalForm::TurnoversByCentre;
    QString name;
    switch (conditions.area.unicode()) {
    case 'P':
        name = "-POKLADNA";
        break;
    case 'B':
        name = "-BANKA";
        break;
    case 'D':
        name = "-DOD.FA";
        break;
    case 'O':
        name = "-ODB.FA";
        break;
    default:
        return " ";
    }
    return spaced ? name + " " + conditions.kind : name;
}

} // namespace obrix::ledger
