#pragma once

#include "framework/data/books.h"
#include "framework/values/progress.h"
#include "posting/rules/ledger_item.table.h"

// What every report of the books reads: the general ledger together with the journal lines that are not marked
// exported, both as of one moment. The reports differ on purpose in their conditions, so each fills in its own.
namespace obrix::posting {

/// Both bounds belong to the range.
struct NumberRange {
    int first = 0;
    int last = 0;

    bool operator==(const NumberRange&) const = default;
};

/// The code that stands for every centre in the conditions of a report.
constexpr int anyCentre = 999;
constexpr NumberRange allCentres{0, 999};
constexpr NumberRange allAccounts{0, 99'999'999};

/// The centres of a code: all for 999, its hundred for any other that ends in 99, else just that one.
NumberRange centreRange(int code);
/// The same, but all centres in a company that uses none.
NumberRange centresInUse(const Station& station, int code);
/// The pattern, or "*" in a company that uses no jobs.
QString jobsInUse(const Station& station, const QString& pattern);
/// "*" stands for any run of characters and "?" for one. Outer blanks do not count, letter case does.
bool matchesJob(QStringView pattern, QStringView job);

struct LedgerSelection {
    Period from, to;
    /// The period of the opening balance, when that is read besides.
    std::optional<Period> opening;
    /// Off: the opening period is read from the general ledger alone.
    bool journalOpening = true;
    /// Sums also take the periods YYMM of old data.
    bool legacyPeriods = false;
    /// Off: the year-closing document 99999 is left out.
    bool closingDocument = true;
    /// Off: the general ledger's document 99998 is left out too, and so is 99999.
    bool document99998 = true;
    NumberRange accounts = allAccounts;
    NumberRange centres = allCentres;
    QString job = "*";
};

/// The opening period and the months of the fiscal year up to `last`.
LedgerSelection yearUpTo(const Station& station, Period last);

/// What the sums tell apart besides the account, the period and the opening flag. ByBook keeps the general ledger's
/// sums apart from the journal's.
enum class Split { None, ByCentre, ByPairingMark, ByJob, ByBook };

struct Turnover {
    int ucet = 0;
    Period obdobi;
    /// The lines of the opening balance; never those of the journal.
    bool zust = false;
    /// These two stay blank unless the sums are split by them.
    int str = 0;
    QString sparzn;
    /// Trimmed.
    QString zak;
    /// The sum of journal lines rather than of the general ledger's; told apart only when split by book.
    bool journal = false;
    Decimal md, dal;
};

/// The ledger turnover selection: sums of the lines, in the order of accounts and periods.
std::vector<Turnover> hk_obraty(Books& books, const LedgerSelection& selection, Split split = Split::None);

/// The same lines one by one: first the general ledger's, then the journal's, each in record order. `visit` must
/// neither write nor wait for the user.
void forEachLedgerItem(Books& books, const LedgerSelection& selection, const std::function<void(LedgerItem)>& visit);

/// Which net amount of a line the amount search compares: either side's, MD - DAL, or DAL - MD.
enum class AmountSide { Either, Debit, Credit };

/// A line matches when its net amount on `side` lies within `tolerance` of `amount`, both bounds included.
struct AmountTest {
    Decimal amount;
    Decimal tolerance;
    AmountSide side = AmountSide::Either;
};

/// The amount search: each run of lines stored one after another that holds a line which passes `test`. A run of the
/// general ledger shares one text, one of the journal one document; lines outside the periods of `selection` neither
/// start nor end a run. The amount is tested in the store, and only the lines around its matches are read. The general
/// ledger's runs come first, each table's in record order. Accounts, centres and jobs are not tested. `progress` counts
/// the records of both tables that lie behind the run read last.
void forEachRunAround(Books& books, const LedgerSelection& selection, const AmountTest& test,
                      const std::function<void(const std::vector<LedgerItem>&)>& visit, const Progress& progress = {});

/// The journal lines of one type and kind of document.
struct LinesOfKind {
    QString typ, druh;
    qint64 lines = 0;
};

/// The statistics' count of the journal lines of the periods, by the type and kind of their documents, a saldo line's
/// by its invoice's. Unlike every other reader it counts the exported lines too. In the order of types and kinds.
std::vector<LinesOfKind> journalLinesByKind(Books& books, Period from, Period to);

/// The internal documents of the periods: their lowest and highest number, how many numbers and how many lines.
struct LedgerDocuments {
    qint64 first = 0, last = 0, documents = 0, lines = 0;
};
LedgerDocuments ledgerDocuments(Books& books, Period from, Period to);

/// How SQLite runs the sums, for the test that they need no more than their indexes.
QStringList turnoverPlans(Books& books, const LedgerSelection& selection, Split split);

/// The limits on accounts, centres and jobs as a report's heading names them; empty when there are none.
QString conditionsText(const Station& station, const LedgerSelection& selection);

} // namespace obrix::posting
