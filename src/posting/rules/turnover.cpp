/*
 * Turns a LedgerSelection into SQLite queries over the general ledger (kniha) and the journal
 * (hlaknif) and hands back sums, single lines, runs of neighbouring lines or counts. ledgerLines
 * and journalLines put the conditions on accounts, centres, documents and the export mark into the
 * query, while periods and jobs are mostly tested on the rows that come back. The heavier readers
 * cut their work into ranges, run one statement per range side by side, let each fill a container
 * of its own and merge these at the end. Reports that read both tables do so inside one
 * store.reading call, after books.open.
 */
#include "posting/rules/turnover.h"

#include "framework/data/translation.h"
#include "framework/store/sql.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/periods.h"
#include "posting/rules/reading_threads.h"

namespace obrix::posting {

namespace {

// Used with a less-than test, so leaving this document out also leaves out any higher number.
constexpr int closingDocumentNumber = 99999;

// With all centres chosen no condition on the centre is set at all, so a line whose centre lies
// outside 0 to 999 is kept too.
template <class Line>
Query<Line> accountsAndCentres(const Table<Line>& table, const LedgerSelection& selection)
{
    const auto lines = table.where(between(Line::Ucet, selection.accounts.first, selection.accounts.last));
    const NumberRange centres = selection.centres;
    return centres == allCentres ? lines : lines.where(between(Line::Str, centres.first, centres.last));
}

// Switching off document99998 outweighs closingDocument: the bound drops to below 99998, and 99999
// goes with it whatever the other flag says.
Query<Kniha> ledgerLines(Books& books, const LedgerSelection& selection)
{
    const auto lines = accountsAndCentres(books.kniha, selection);
    if (!selection.document99998)
        return lines.where(Kniha::Doklad < closingDocumentNumber - 1);
    return selection.closingDocument ? lines : lines.where(Kniha::Doklad < closingDocumentNumber);
}

Query<Hlaknif> journalLines(Books& books, const LedgerSelection& selection)
{
    return accountsAndCentres(books.hlaknif, selection).where(!Hlaknif::Export);
}

// Without journalOpening the journal merely loses the opening period as an addition. Should that
// period lie between `from` and `to`, the sums and the single lines still take it from the
// journal.
std::optional<Period> openingOfJournal(const LedgerSelection& selection)
{
    return selection.journalOpening ? selection.opening : std::nullopt;
}

/// Both groupings follow the order of the index, so nothing is sorted. Periods and jobs are tested on the sums: a
/// condition on the period would lure SQLite to that field's own index, and from there to the rows.
struct PartialSums {
    // Both statements give seven columns in the same places, the short one with constants for
    // centre, job and pairing mark, so one reader can fetch either by position. The short one may
    // run only when nobody needs those three, as its rows have already lost them.
    template <class Line>
    PartialSums(const Query<Line>& lines, bool detailed, bool zust, std::optional<Period> opening)
        : sql(detailed ? Sql("SELECT UCET, OBDOBI, sum(MD), sum(DAL), STR, ZAK, SPARZN FROM lines "
                             "GROUP BY UCET, OBDOBI, STR, ZAK, SPARZN")
                       : Sql("SELECT UCET, OBDOBI, sum(MD), sum(DAL), 0, '', '' FROM lines GROUP BY UCET, OBDOBI")),
          zust(zust), journal(std::is_same_v<Line, Hlaknif>), opening(opening)
    {
        sql.with("lines", lines);
    }

    Sql sql;
    // These travel beside the statement because its rows do not tell them: the opening flag and
    // the book follow from the query that was summed, and the opening period may differ between
    // ledger and journal.
    bool zust;
    bool journal;
    std::optional<Period> opening;
};

/// Accounts from the chart at even steps, which split the range into about `parts` ranges that hold as many accounts.
/// Without a chart the range stays whole.
std::vector<LedgerSelection> accountParts(Books& books, const LedgerSelection& selection, int parts)
{
    // The ranges returned adjoin without gap or overlap from the first account to the last, so an
    // account that the chart lacks still falls into exactly one of them, and sums over the parts
    // equal the sum over the whole.
    if (parts < 2 || !books.anucty.exists())
        return {selection};
    std::vector<int> accounts;
    // Deleted accounts serve as bounds as well as others. The first account of the selection is
    // left out, since a bound there would leave an empty range before it.
    Sql("SELECT AUCET FROM chart ORDER BY AUCET")
        .with("chart", books.anucty.all().withDeleted().where(Anucty::Aucet > selection.accounts.first &&
                                                              Anucty::Aucet <= selection.accounts.last))
        .forEach([&](const SqlRow& row) { accounts.push_back(row.get(0, Anucty::Aucet)); });
    std::vector<LedgerSelection> ranges;
    LedgerSelection part = selection;
    for (int step = 1; step < parts; ++step) {
        // With ten accounts 100, 200 ... 1000 and four parts the steps pick indexes 2, 5 and 7,
        // thus the bounds 300, 600 and 800, and the ranges end at 299, 599, 799 and the
        // selection's own last account.
        const int bound = accounts.empty() ? 0 : accounts[accounts.size() * step / parts];
        // Fewer accounts than parts make steps repeat a bound: two accounts in four parts give
        // indexes 0, 1 and 1. The repeated one is passed over, as is the 0 of an empty chart, so
        // fewer ranges may come back than were asked for.
        if (bound <= part.accounts.first)
            continue;
        part.accounts.last = bound - 1;
        ranges.push_back(part);
        part.accounts.first = bound;
    }
    part.accounts.last = selection.accounts.last;
    ranges.push_back(part);
    return ranges;
}

// Three statements: ledger lines with the opening flag, ledger lines without it, and the journal.
// Splitting by the flag in the query saves it from the grouping.
std::vector<PartialSums> partialSums(Books& books, const LedgerSelection& selection, Split split)
{
    // A job pattern needs the detailed grouping even when the result is not split by job, because
    // it is tested against the ZAK of each summed row. ByBook needs no detail: the statement
    // itself tells the book.
    const bool detailed = (split != Split::None && split != Split::ByBook) || selection.job.trimmed() != "*";
    const auto ledger = ledgerLines(books, selection);
    return {{ledger.where(Kniha::Zust), detailed, true, selection.opening},
            {ledger.where(!Kniha::Zust), detailed, false, selection.opening},
            {journalLines(books, selection), detailed, false, openingOfJournal(selection)}};
}

// The opening period is tested as a range of one period, so that legacyPeriods applies to it in
// the same way as to the months.
bool takesPeriod(const LedgerSelection& selection, std::optional<Period> opening, Period period)
{
    const auto within = [&](Period from, Period to) {
        return selection.legacyPeriods ? masterdata::o_betw(period, from, to) : from <= period && period <= to;
    };
    return within(selection.from, selection.to) || (opening && within(*opening, *opening));
}

template <class Line>
Where<Line> periodsOf(const LedgerSelection& selection, std::optional<Period> opening)
{
    const Where<Line> months = between(Line::Obdobi, selection.from, selection.to);
    return opening ? months || Line::Obdobi == *opening : months;
}

// The fields that both tables name alike. Designated initializers must follow the order in which
// LedgerItem declares its members.
template <class Line>
LedgerItem postingOf(const Line& line)
{
    return {.obdobi = line.obdobi,
            .ucet = line.ucet,
            .str = line.str,
            .zak = line.zak,
            .md = line.md,
            .dal = line.dal,
            .pozn = line.pozn,
            .dat_uct = line.dat,
            .ddruh = line.ddruh,
            .did = line.did,
            .sparzn = line.sparzn,
            .sparid = line.sparid,
            .recn = line.recno};
}

// The constraint picks this overload for ledger lines, whether read whole or as the shorter
// LedgerPosting. A ledger line has one document number, which fills both doklad and dintcis.
template <class Line>
requires std::same_as<Line, Kniha> || std::same_as<Line, LedgerPosting> LedgerItem itemOf(const Line& line)
{
    LedgerItem item = postingOf(line);
    item.zust = line.zust;
    item.dtyp = "ID";
    item.doklad = item.dintcis = line.doklad;
    item.neexp = 1;
    return item;
}

template <class Line>
requires std::same_as<Line, Hlaknif> || std::same_as<Line, JournalPosting> LedgerItem itemOf(const Line& line)
{
    LedgerItem item = postingOf(line);
    // A line of type UC is shown under the document it refers to: with STYP FV and SINTCIS 12 the
    // item becomes FV 12. This replaces the ddruh and did set by postingOf. journalLinesByKind
    // repeats the same rule in SQL, so the two must change together.
    std::tie(item.dtyp, item.ddruh, item.dintcis, item.did) =
        line.dtyp == "UC" ? std::tie(line.styp, line.sdruh, line.sintcis, line.sid)
                          : std::tie(line.dtyp, line.ddruh, line.dintcis, line.did);
    item.dpor = line.dpor;
    item.styp = line.styp;
    item.sid = line.sid;
    return item;
}

// Compares from the left, one character per call. An empty pattern matches only an empty text.
bool matches(QStringView pattern, QStringView text)
{
    if (pattern.isEmpty())
        return text.isEmpty();
    // The star either stands for nothing more, or swallows one character and stays. For "A*3" and
    // "A123" it swallows 1 and 2 before the rest "3" matches.
    if (pattern[0] == u'*')
        return matches(pattern.mid(1), text) || (!text.isEmpty() && matches(pattern, text.mid(1)));
    return !text.isEmpty() && (pattern[0] == u'?' || pattern[0] == text[0]) && matches(pattern.mid(1), text.mid(1));
}

/// The records whose amount passes the test and whose period `within` takes, in record order. The accounts are read
/// in ranges side by side, each through the long index, which holds the amounts and the period, so that no table is
/// read; the period is tested on the rows found, lest SQLite turn to that field's own index.
template <class Line>
std::vector<RecordNumber> amountMatches(Books& books, const Query<Line>& lines, const AmountTest& test,
                                        const std::function<bool(Period)>& within)
{
    std::vector<Sql> statements;
    const int threads = readingThreads();
    for (const LedgerSelection& part : accountParts(books, {}, threads)) {
        // The placeholders are bound in the order amount, tolerance. With amount 100 and tolerance
        // 0.50, a line of MD 0 and DAL 100.30 has the net amount -100.30: Either finds it, as 0.30
        // is within the tolerance, and so does Credit, but Debit does not.
        Sql sql =
            test.side == AmountSide::Either  ? Sql("SELECT recno, OBDOBI FROM lines WHERE abs(abs(MD - DAL) - ?) <= ?")
            : test.side == AmountSide::Debit ? Sql("SELECT recno, OBDOBI FROM lines WHERE abs(MD - DAL - ?) <= ?")
                                             : Sql("SELECT recno, OBDOBI FROM lines WHERE abs(DAL - MD - ?) <= ?");
        sql.with("lines", lines.where(between(Line::Ucet, part.accounts.first, part.accounts.last)))
            .bind(Line::Md, test.amount)
            .bind(Line::Md, test.tolerance);
        statements.push_back(std::move(sql));
    }
    // One list per statement, chosen by its index, so statements running side by side never append
    // to the same one.
    std::vector<std::vector<RecordNumber>> found(statements.size());
    Sql::forEachAtOnce(statements, threads, [&](std::size_t index, const SqlRow& row) {
        if (within(row.get(1, Line::Obdobi)))
            found[index].push_back(row.integer(0));
    });
    std::vector<RecordNumber> merged;
    for (const auto& part : found)
        merged.insert(merged.end(), part.begin(), part.end());
    // The parts are ordered by account, not by record. runsAround needs ascending record numbers,
    // since it skips each match that is not beyond the last run visited.
    std::ranges::sort(merged);
    return merged;
}

/// The records from `first` to `last`, both included.
template <class Line>
Where<Line> recordsBetween(RecordNumber first, RecordNumber last)
{
    return Where<Line>(Condition::recordNumber(Condition::Test::GreaterOrEqual, first)) &&
           Where<Line>(Condition::recordNumber(Condition::Test::LessOrEqual, last));
}

/// The lines from `first` to `last` that `takes` admits, in record order.
template <class Line>
std::vector<Line> linesBetween(const Table<Line>& table, RecordNumber first, RecordNumber last,
                               const std::function<bool(const Line&)>& takes)
{
    std::vector<Line> lines;
    table.where(recordsBetween<Line>(first, last)).forEach([&](const Line& line) {
        if (takes(line))
            lines.push_back(line);
    });
    return lines;
}

/// Reads a window of records around each match and widens it until the run of the match ends inside it. A window
/// is read by record number alone, so that SQLite walks the table's own order.
template <class Line, class Key>
void runsAround(const Table<Line>& table, const std::vector<RecordNumber>& matches,
                const std::function<bool(const Line&)>& takes, Key key,
                const std::function<void(const std::vector<LedgerItem>&)>& visit,
                const std::function<void(RecordNumber)>& reached)
{
    if (matches.empty())
        return;
    const RecordNumber end = table.all().last().value_or(Line{}).recno;
    // The last record of the run visited last. A match up to here already lies in a run that was
    // handed over, so a run with several matches is visited once.
    RecordNumber done = 0;
    for (const RecordNumber match : matches) {
        // Told even for matches that are skipped, so that progress keeps moving through a long
        // run.
        reached(match);
        if (match <= done)
            continue;
        RecordNumber below = 16, above = 16;
        for (;;) {
            // The window is kept within the records of the table. For match 100 it first covers 84
            // to 116.
            const RecordNumber first = std::max<RecordNumber>(1, match - below), last = std::min(end, match + above);
            const std::vector<Line> lines = linesBetween(table, first, last, takes);
            const auto at = std::ranges::find_if(lines, [&](const Line& line) { return line.recno == match; });
            // `takes` refused the matching line itself, so there is no run to show for it.
            if (at == lines.end())
                break;
            // The run is [from, to). Lines that `takes` refused are missing from `lines`, so those
            // on either side of them count as neighbours and one run may reach across them.
            auto from = at, to = at + 1;
            while (from != lines.begin() && key(*(from - 1)) == key(*at))
                --from;
            while (to != lines.end() && key(*to) == key(*at))
                ++to;
            // The run touches an edge of what was read while the table goes on beyond it, so its
            // end is not yet known. At record 1 or at the last record nothing can follow, which is
            // what ends the widening.
            const bool open = (from == lines.begin() && first > 1), unended = (to == lines.end() && last < end);
            if (open || unended) {
                // Only the side still undecided grows, and the window is then read anew: for match
                // 100 with an open start, 16 becomes 64 and the next window covers 36 to 116.
                below *= open ? 4 : 1;
                above *= unended ? 4 : 1;
                continue;
            }
            std::vector<LedgerItem> run;
            for (auto line = from; line != to; ++line)
                run.push_back(itemOf(*line));
            done = (to - 1)->recno;
            visit(run);
            break;
        }
    }
}

/// The lines are read as `Part`, with only the fields that an item takes: a year's lines of one account are many.
template <class Part, class Line>
void readItems(const Query<Line>& lines, const LedgerSelection& selection, std::optional<Period> opening,
               const std::function<void(LedgerItem)>& visit)
{
    // The period is tested in one of two places: in the query when there is no opening period,
    // here when there is one. The job is tested here in both cases.
    const auto take = [&](const Part& line) {
        if ((!opening || takesPeriod(selection, opening, line.obdobi)) && matchesJob(selection.job, line.zak))
            visit(itemOf(line));
    };
    (opening ? lines : lines.where(periodsOf<Line>(selection, opening))).template forEachAs<Part>(take);
}

} // namespace

NumberRange centreRange(int code)
{
    // 250 gives 250 to 250, 299 gives 200 to 299. The code 999 must be tested first, or it would
    // mean only 900 to 999.
    return code == anyCentre ? allCentres : NumberRange{code % 100 == 99 ? code - 99 : code, code};
}

NumberRange centresInUse(const Station& station, int code)
{
    return station.cfstr ? centreRange(code) : allCentres;
}

QString jobsInUse(const Station& station, const QString& pattern)
{
    return station.cfzak ? pattern.trimmed() : "*";
}

// A blank pattern thus finds just the lines without a job, whereas "*" finds those with and
// without one.
bool matchesJob(QStringView pattern, QStringView job)
{
    return matches(pattern.trimmed(), job.trimmed());
}

LedgerSelection yearUpTo(const Station& station, Period last)
{
    return {.from = station.urok1, .to = last, .opening = station.urokp};
}

// The result's order is that of Key, account first and then period, since the sums are collected
// in a map. A new way to split needs its field in Key and in Turnover, and the detailed grouping
// if it reads a further column.
std::vector<Turnover> hk_obraty(Books& books, const LedgerSelection& selection, Split split)
{
    using Key = std::tuple<int, Period, bool, int, QString, QString, bool>;
    const auto add = [&](std::map<Key, Turnover>& sums, const PartialSums& part, const SqlRow& row) {
        // Fields that are not split by stay blank, so groups that differ only in them fall on the
        // same key and are added up. The job is trimmed for the same reason: "A1" and "A1 " become
        // one.
        const Turnover key{.ucet = row.get(0, Kniha::Ucet),
                           .obdobi = row.get(1, Kniha::Obdobi),
                           .zust = part.zust,
                           .str = split == Split::ByCentre ? row.get(4, Kniha::Str) : 0,
                           .sparzn = split == Split::ByPairingMark ? row.text(6) : QString(),
                           .zak = split == Split::ByJob ? row.text(5).trimmed() : QString(),
                           .journal = split == Split::ByBook && part.journal};
        // Tested before the key is entered, so a refused group leaves no turnover of zero behind.
        // With the short grouping the job column is empty, which the pattern "*" matches.
        if (!takesPeriod(selection, part.opening, key.obdobi) || !matchesJob(selection.job, row.text(5)))
            return;
        Turnover& sum =
            sums.try_emplace({key.ucet, key.obdobi, key.zust, key.str, key.sparzn, key.zak, key.journal}, key)
                .first->second;
        sum.md += row.get(2, Kniha::Md);
        sum.dal += row.get(3, Kniha::Dal);
    };

    // The accounts are summed in ranges side by side; each statement adds to sums of its own.
    const int threads = readingThreads();
    std::vector<PartialSums> parts;
    std::vector<Sql> statements;
    books.open(books.kniha, books.hlaknif);
    for (const LedgerSelection& accounts : accountParts(books, selection, threads))
        for (PartialSums& part : partialSums(books, accounts, split)) {
            // `parts` and `statements` must stay in step: the index that comes with a row picks
            // both the part that describes it and the map it is added to. The statement is copied
            // before its part is moved from.
            statements.push_back(part.sql);
            parts.push_back(std::move(part));
        }
    std::vector<std::map<Key, Turnover>> sums(parts.size());
    books.station.store.reading(books.folder, [&] {
        Sql::forEachAtOnce(statements, threads,
                           [&](std::size_t index, const SqlRow& row) { add(sums[index], parts[index], row); });
    });

    // The account ranges do not overlap, so keys meet here only between ledger and journal: 500
    // from one and 200 from the other make 700. ByBook keeps them apart through the last field of
    // Key.
    std::map<Key, Turnover> merged;
    for (auto& ofStatement : sums)
        for (auto& [key, sum] : ofStatement)
            if (const auto [total, isNew] = merged.try_emplace(key, sum); !isNew) {
                total->second.md += sum.md;
                total->second.dal += sum.dal;
            }
    std::vector<Turnover> turnovers;
    turnovers.reserve(merged.size());
    for (auto& [key, sum] : merged)
        turnovers.push_back(std::move(sum));
    return turnovers;
}

void forEachLedgerItem(Books& books, const LedgerSelection& selection, const std::function<void(LedgerItem)>& visit)
{
    // With the opening period besides, a condition on the period would lure SQLite to that field's own index, and
    // so make one account cost more as the books grow; the period is then tested on the rows, as the sums do.
    books.open(books.kniha, books.hlaknif);
    books.station.store.reading(books.folder, [&] {
        readItems<LedgerPosting>(ledgerLines(books, selection), selection, selection.opening, visit);
        readItems<JournalPosting>(journalLines(books, selection), selection, openingOfJournal(selection), visit);
    });
}

// Each table goes through the same two steps: amountMatches finds record numbers by amount and
// period, then runsAround reads the lines about them. Of the selection only its periods and
// journalOpening are used.
void forEachRunAround(Books& books, const LedgerSelection& selection, const AmountTest& test,
                      const std::function<void(const std::vector<LedgerItem>&)>& visit, const Progress& progress)
{
    const auto within = [&](Period period) {
        return (selection.from <= period && period <= selection.to) ||
               (selection.opening && period == *selection.opening);
    };
    const std::function<bool(const Kniha&)> inLedger = [&](const Kniha& line) { return within(line.obdobi); };
    const std::function<bool(const Hlaknif&)> inJournal = [&](const Hlaknif& line) {
        return within(line.obdobi) && !line.export_;
    };
    // The key of a journal run is taken through itemOf, so a UC line belongs to the run of the
    // document it refers to.
    const auto document = [](const Hlaknif& line) {
        const LedgerItem item = itemOf(line);
        return std::tuple(item.dtyp, item.ddruh, item.dintcis);
    };
    books.open(books.kniha, books.hlaknif);
    // Journal records are counted on from the ledger's last one: with 1000 ledger and 400 journal
    // records, journal record 50 is reported as 1050 of 1400. Deleted records hold numbers too and
    // are therefore included.
    const RecordNumber ledgerEnd = books.kniha.all().withDeleted().last().value_or(Kniha{}).recno;
    const RecordNumber total = ledgerEnd + books.hlaknif.all().withDeleted().last().value_or(Hlaknif{}).recno;
    progress(0, total);
    books.station.store.reading(books.folder, [&] {
        runsAround(
            books.kniha, amountMatches(books, books.kniha.all(), test, within), inLedger,
            [](const Kniha& line) { return line.pozn; }, visit, [&](RecordNumber recno) { progress(recno, total); });
        progress(ledgerEnd, total);
        // Stricter than inJournal: with journalOpening off, a journal line of the opening period
        // cannot start a search hit, yet it still appears in a run found through another line.
        const auto inJournalPeriods = [&](Period period) {
            return within(period) && (selection.journalOpening || !selection.opening || period != *selection.opening);
        };
        runsAround(books.hlaknif, amountMatches(books, books.hlaknif.where(!Hlaknif::Export), test, inJournalPeriods),
                   inJournal, document, visit, [&](RecordNumber recno) { progress(ledgerEnd + recno, total); });
    });
    progress(total, total);
}

std::vector<LinesOfKind> journalLinesByKind(Books& books, Period from, Period to)
{
    // The journal is counted in ranges of its records side by side. The period is tested on the rows, which are read
    // anyway, so that each range is read in the table's own order.
    books.open(books.hlaknif);
    const int threads = readingThreads();
    const RecordNumber end = books.hlaknif.all().withDeleted().last().value_or(Hlaknif{}).recno;
    std::vector<Sql> statements;
    for (int part = 0; part < threads; ++part) {
        // Ten records on four threads give 1 to 2, 3 to 5, 6 to 7 and 8 to 10, without gap or
        // overlap. Multiplying before dividing spreads the remainder.
        const RecordNumber first = end * part / threads + 1, last = end * (part + 1) / threads;
        // With fewer records than threads some ranges are empty and are left out. The first is
        // kept even then, so there is a statement to run for an empty journal.
        if (first > last && part > 0)
            continue;
        // The unary plus keeps SQLite from using an index on OBDOBI. The grouping names the iif
        // results, so a UC line counts under STYP and SDRUH.
        Sql sql("SELECT iif(DTYP = 'UC', STYP, DTYP) AS typ, iif(DTYP = 'UC', SDRUH, DDRUH) AS druh, count(*) "
                "FROM lines WHERE +OBDOBI BETWEEN ? AND ? GROUP BY typ, druh");
        sql.with("lines", books.hlaknif.where(recordsBetween<Hlaknif>(first, last)))
            .bind(Hlaknif::Obdobi, from)
            .bind(Hlaknif::Obdobi, to);
        statements.push_back(std::move(sql));
    }
    std::vector<std::map<std::pair<QString, QString>, qint64>> counts(statements.size());
    books.station.store.reading(books.folder, [&] {
        Sql::forEachAtOnce(statements, threads, [&](std::size_t index, const SqlRow& row) {
            counts[index][{row.text(0), row.text(1)}] += row.integer(2);
        });
    });
    // The same kind can turn up in several record ranges, so its counts are added. The map also
    // gives the order by type and then kind.
    std::map<std::pair<QString, QString>, qint64> merged;
    for (const auto& part : counts)
        for (const auto& [kind, lines] : part)
            merged[kind] += lines;
    std::vector<LinesOfKind> kinds;
    kinds.reserve(merged.size());
    for (const auto& [kind, lines] : merged)
        kinds.push_back({kind.first, kind.second, lines});
    return kinds;
}

LedgerDocuments ledgerDocuments(Books& books, Period from, Period to)
{
    LedgerDocuments documents;
    books.open(books.kniha);
    // An aggregate without GROUP BY yields one row even when no line matches: the counts are then
    // 0, and the lowest and highest number are NULL in SQL. Documents 99998 and 99999 are counted
    // like any other.
    Sql("SELECT min(DOKLAD), max(DOKLAD), count(DISTINCT DOKLAD), count(*) FROM lines")
        .with("lines", books.kniha.where(between(Kniha::Obdobi, from, to)))
        .forEach([&](const SqlRow& row) {
            documents = {row.integer(0), row.integer(1), row.integer(2), row.integer(3)};
        });
    return documents;
}

QStringList turnoverPlans(Books& books, const LedgerSelection& selection, Split split)
{
    QStringList plans;
    // Plans the three statements over the whole account range, whereas hk_obraty runs them once
    // for each part of it.
    for (const PartialSums& part : partialSums(books, selection, split))
        plans << part.sql.plan();
    return plans;
}

QString conditionsText(const Station& station, const LedgerSelection& selection)
{
    const auto [accounts, centres] = std::pair(selection.accounts, selection.centres);
    QStringList limits;
    // The upper end is measured against the station's cfpic rather than allAccounts, so a range
    // from 0 that reaches at least that far goes unmentioned.
    if (accounts.first > 0 || accounts.last < station.cfpic.toInt())
        limits << tx(station, "Účty:") + ' ' + masterdata::accountText(station, accounts.first) + " - " +
                      masterdata::accountText(station, accounts.last);
    if (centres != allCentres)
        limits << tx(station, "Středisko:") + ' ' + QString::number(centres.first) +
                      (centres.first == centres.last ? QString() : " - " + QString::number(centres.last));
    // An empty pattern selects lines without a job and is a limit too, so it is shown as a dash.
    if (selection.job != "*")
        limits << tx(station, "Zakázka:") + ' ' + (selection.job.isEmpty() ? "-" : selection.job);
    return limits.join("     ");
}

} // namespace obrix::posting
