/*
 * Closes the accounts of the previous fiscal year and opens the current one with its balances. The
 * computation sums the previous year's ledger and journal lines, derives from the sums one list of
 * closing lines and one of opening lines, and changes no books. Storing repeats the computation
 * within its transaction, writes the closing into the previous year's books if that is wanted, and
 * then the opening into the current ones. Balances are debit less credit throughout: closing lines
 * are written with the sides exchanged, opening lines with the sides as they are, and each group
 * of lines gets a counter line on one of the balance accounts.
 */
#include "ledger/rules/year_closing.h"

#include "framework/values/errors.h"
#include "ledger/rules/document_store.h"
#include "ledger/rules/period_closing.h"
#include "masterdata/rules/previous_years.h"

#include <map>

namespace obrix::ledger {

namespace {

struct Sides {
    Decimal md, dal;
    // Positive when debits exceed credits; the tests of the sign further down rest on this.
    Decimal balance() const { return md - dal; }
    void add(const Decimal& debit, const Decimal& credit)
    {
        md += debit;
        dal += credit;
    }
};

/// Balance-sheet rows with a mark come before the one without.
struct BalanceKey {
    int ucet = 0, str = 0;
    QString zak, sparzn;
    // The test for an empty mark stands before the mark itself, and false sorts before true;
    // comparing the marks alone would put the empty one first. OpeningWriter::assign() walks the
    // keys in this order, so marked balances choose among the earlier lines first.
    auto operator<=>(const BalanceKey& other) const
    {
        return std::tuple(ucet, str, zak, sparzn.isEmpty(), sparzn) <=>
               std::tuple(other.ucet, other.str, other.zak, other.sparzn.isEmpty(), other.sparzn);
    }
    // A comparison operator written by hand does not bring an equality with it, so this one is
    // declared on its own. It compares the same four members.
    bool operator==(const BalanceKey&) const = default;
};

// The same lines summed to the detail that each later step needs. The results have the centre
// first in their key, so that closeResults() meets the accounts of one centre together; the sheet
// maps begin with the account, as bySynthetic() requires.
struct Balances {
    /// Costs and revenues by centre and account.
    std::map<std::pair<int, int>, Sides> results;
    // The finest detail, with job and mark, from which the new year is opened.
    std::map<BalanceKey, Sides> sheet;
    // The same amounts without job and mark, from which the previous year is closed.
    std::map<std::pair<int, int>, Sides> sheetByCentre;
};

// Sorts ledger lines into Balances. How finely a line is kept is decided by the chart of the
// current year, also for lines of the previous one, because the balances are to be opened under
// that chart.
class BalanceReader {
public:
    BalanceReader(Books& books) : station_(books.station)
    {
        for (const Syucty& synthetic : books.syucty.rows())
            synthetics_[synthetic.sucet] = synthetic;
    }

    void add(int ucet, int str, const QString& zak, const QString& sparzn, const Decimal& md, const Decimal& dal)
    {
        // Counted whatever the amounts are, so that balancesOf() can tell a year without lines
        // from one whose balances are zero.
        ++lines;
        // Dividing by cfksu strips the analytic digits: with 1000, account 311100 belongs to
        // synthetic 311. Where the chart lacks the synthetic, or it keeps no centres, the line
        // falls to centre 0.
        const auto synthetic = synthetics_.find(ucet / station_.cfksu);
        if (synthetic == synthetics_.end() || !synthetic->second.sstred)
            str = 0;
        const QString job = synthetic != synthetics_.end() && synthetic->second.szakaz ? zak : QString();
        // Classes 5 and 6 are costs and revenues. With a cfktr of 100000 account 518100 has class
        // 5, so it goes to the results, where job and mark are dropped, and takes no part in the
        // sheet.
        const int accountClass = ucet / station_.cfktr;
        if (accountClass == 5 || accountClass == 6) {
            balances.results[{str, ucet}].add(md, dal);
            return;
        }
        balances.sheet[{ucet, str, job, sparzn}].add(md, dal);
        balances.sheetByCentre[{ucet, str}].add(md, dal);
    }

    Balances balances;
    qint64 lines = 0;

private:
    const Station& station_;
    std::map<int, Syucty> synthetics_;
};

/// Refuses a folder that is not this firm's previous year: the closing would write into another firm's books, or
/// into this year's own, and open this year with balances that are not its own.
void requirePreviousYear(Books& books, const Books& previous)
{
    if (masterdata::isThisYearsFolder(books.station, previous.folder))
        throw Refusal(masterdata::thisYearsFolderText(books.station, previous.folder) + "\n\n" + closingFailed,
                      Refusal::Style::Stop);
    masterdata::requireLastYear(books, previous);
}

Balances balancesOf(Books& books, Books& previous)
{
    requirePreviousYear(books, previous);
    const Dod company = books.dod.row();
    const Period opening(company.dobds1.year(), 0);
    BalanceReader reader(books);
    // Documents numbered from closingDocument up are left out, so the closing written by an
    // earlier run does not count and a repeated run works from the same balances. The opening
    // period is named apart because its month 00 lies before the first month of the range.
    previous.kniha
        .where((Kniha::Obdobi == opening || between(Kniha::Obdobi, company.dobds1, company.dobds2)) &&
               Kniha::Doklad < closingDocument)
        .forEach([&](const Kniha& line) { reader.add(line.ucet, line.str, line.zak, line.sparzn, line.md, line.dal); });
    previous.hlaknif.where(between(Hlaknif::Obdobi, company.dobds1, company.dobds2) && !Hlaknif::Export)
        .forEach(
            [&](const Hlaknif& line) { reader.add(line.ucet, line.str, line.zak, line.sparzn, line.md, line.dal); });
    // A folder of another year, this one's included, has nothing of those months: closing it would only wipe out
    // the opening that this year holds.
    if (reader.lines == 0)
        throw Refusal("V knize minulého roku " + previous.folder + " nejsou žádné zápisy za období " +
                          company.dobds1.toString() + " - " + company.dobds2.toString() + ".\n\n" + closingFailed,
                      Refusal::Style::Stop);
    return reader.balances;
}

// Appends lines to the caller's list and keeps their running total. A caller learns what a single
// call wrote by comparing `written` before and after it.
class ClosingWriter {
public:
    explicit ClosingWriter(std::vector<ClosingLine>& lines) : lines_(lines) {}

    /// Writes the balance of the two sides on its own side, and nothing for none.
    void add(int ucet, int str, const Decimal& md, const Decimal& dal)
    {
        // The balance goes out as one line on one side: sides of 30 and 100 give -70, written as a
        // credit of 70. Callers that empty an account pass its sides exchanged, so that the line
        // cancels the balance.
        const Decimal balance = md - dal;
        if (balance.isZero())
            return;
        ClosingLine& line = lines_.emplace_back(ClosingLine{.ucet = ucet, .str = str});
        (balance > 0 ? line.md : line.dal) = balance > 0 ? balance : -balance;
        written.add(line.md, line.dal);
    }

    Sides written;

private:
    std::vector<ClosingLine>& lines_;
};

// Empties the accounts centre by centre, then puts the counter sum of the centre on the profit and
// loss account. A cost of 100 and a revenue of 150 give a credit of 100 and a debit of 150,
// followed by a credit of 50 on profit and loss, which is the profit.
void closeResults(const Balances& balances, const YearAccounts& accounts, ClosingWriter& writer)
{
    std::optional<int> centre;
    Sides ofCentre;
    const auto finishCentre = [&] {
        // No centre is set before the first row, so the first change of centre writes nothing.
        if (centre)
            writer.add(accounts.profitAndLoss, *centre, ofCentre.dal, ofCentre.md);
        ofCentre = {};
    };
    for (const auto& [key, sides] : balances.results) {
        if (centre != key.first) {
            finishCentre();
            centre = key.first;
        }
        const Sides before = writer.written;
        writer.add(key.second, key.first, sides.dal, sides.md);
        ofCentre.add(writer.written.md - before.md, writer.written.dal - before.dal);
    }
    // The last centre has no row after it that would finish it.
    finishCentre();
}

/// Calls `finish` after the last row of each synthetic account, with the sides written for it.
template <class Rows, class Write>
void bySynthetic(const Station& station, const Rows& rows, Write write,
                 const std::function<void(int synthetic, const Sides& written)>& finish)
{
    // The rows must come in the order of accounts: a synthetic that appeared in two places would
    // be finished twice, each time with a part of its sum.
    std::optional<int> synthetic;
    Sides ofSynthetic;
    for (const auto& [key, sides] : rows) {
        const int own = key.ucet / station.cfksu;
        if (synthetic && *synthetic != own) {
            finish(*synthetic, ofSynthetic);
            ofSynthetic = {};
        }
        synthetic = own;
        const Sides written = write(key, sides);
        ofSynthetic.add(written.md, written.dal);
    }
    if (synthetic)
        finish(*synthetic, ofSynthetic);
}

// Gives the key of sheetByCentre a member `ucet`, by which bySynthetic() groups; the map's own key
// is a plain pair.
struct AccountCentre {
    int ucet = 0, str = 0;
};

// Each account and centre gets a line opposite to its balance, and each synthetic one counter line
// on the closing account, at centre 0. A debit balance of 500 on a bank account becomes a credit
// of 500 there and a debit of 500 on the closing account.
void closeSheet(const Station& station, const Balances& balances, const YearAccounts& accounts, ClosingWriter& writer)
{
    std::vector<std::pair<AccountCentre, Sides>> rows;
    rows.reserve(balances.sheetByCentre.size());
    for (const auto& [key, sides] : balances.sheetByCentre)
        rows.push_back({{key.first, key.second}, sides});
    bySynthetic(
        station, rows,
        [&](const AccountCentre& key, const Sides& sides) {
            const Sides before = writer.written;
            writer.add(key.ucet, key.str, sides.dal, sides.md);
            return Sides{writer.written.md - before.md, writer.written.dal - before.dal};
        },
        [&](int, const Sides& written) { writer.add(accounts.closing, 0, written.dal, written.md); });
}

// A loss comes out positive and a profit negative, since costs stand on the debit side: a cost of
// 100 and a revenue of 150 give -50.
std::map<int, Decimal> resultsByCentre(const Balances& balances)
{
    std::map<int, Decimal> results;
    for (const auto& [key, sides] : balances.results)
        results[key.first] += sides.balance();
    return results;
}

/// An opening line kept from an earlier run because it is paired or marked.
struct EarlierLine {
    Kniha line;
    bool used = false;
};

// Writes the opening lines and carries over those of an earlier run that were paired or marked
// since, so that repeating the closing does not break the pairs. The earlier lines are copied on
// construction, before storing removes them from the ledger. assign() must come before add(),
// which looks up what was assigned.
class OpeningWriter {
public:
    OpeningWriter(Books& books, std::vector<Doklad1>& lines) : lines_(lines)
    {
        // Earlier lines with neither a pairing nor a mark are not kept, as they can be made anew
        // from the balances.
        books.kniha.where(Kniha::Doklad == openingDocument && Kniha::Zust && (Kniha::Sparid || Kniha::Sparzn != ""))
            .forEach([&](const Kniha& line) { earlier_.push_back({line}); });
    }

    /// Gives the earlier lines to the balances that are to be opened, in their order: first to those of the same mark,
    /// then to any of the same account, centre and job. Each goes to one balance at most.
    void assign(const std::vector<BalanceKey>& keys)
    {
        const auto give = [&](const BalanceKey& key, bool sameMark) {
            if (chosen_.contains(key))
                return;
            for (std::size_t at = 0; at < earlier_.size(); ++at) {
                EarlierLine& candidate = earlier_[at];
                const Kniha& line = candidate.line;
                // Account, centre and job must agree in both passes; the second pass merely lets
                // the mark differ.
                if (candidate.used || line.ucet != key.ucet || line.str != key.str || line.zak != key.zak ||
                    (sameMark && line.sparzn != key.sparzn))
                    continue;
                candidate.used = true;
                chosen_[key] = at;
                return;
            }
        };
        // The first pass runs over the whole list before the second begins. With balances marked A
        // and B and one earlier line marked B, trying both ways key by key would give the line to
        // A, which comes first.
        for (const bool sameMark : {true, false})
            for (const BalanceKey& key : keys)
                give(key, sameMark);
    }

    Sides add(const BalanceKey& key, const Decimal& md, const Decimal& dal)
    {
        const Decimal balance = md - dal;
        Sides written;
        if (balance.isZero())
            return written;
        // What the earlier line does not cover goes on a second line. A debit balance of 100 with
        // an earlier debit of 60 gives lines of 60 and 40.
        Decimal rest = balance;
        if (const auto found = chosen_.find(key); found != chosen_.end()) {
            // A key can be opened twice, as a balance and as the result; the earlier line is copied once.
            const Kniha earlier = earlier_[found->second].line;
            chosen_.erase(found);
            write({.ucet = key.ucet,
                   .str = key.str,
                   .zak = key.zak,
                   .md = earlier.md,
                   .dal = earlier.dal,
                   .sparzn = earlier.sparzn,
                   .sparid = earlier.sparid},
                  written);
            rest = balance - (earlier.md - earlier.dal);
            if (rest.isZero())
                return written;
        }
        // The side follows the balance and not the rest, so the amount can be negative: a debit
        // balance of 100 after an earlier debit of 120 gets a debit of -20, and the two still make
        // 100. This line bears the balance's own mark, the copied one that of the earlier line.
        Doklad1 line{.ucet = key.ucet, .str = key.str, .zak = key.zak, .sparzn = key.sparzn};
        (balance > 0 ? line.md : line.dal) = balance > 0 ? rest : -rest;
        write(line, written);
        return written;
    }

    Sides written;

private:
    // Adds each line to two sums: `local`, from which the caller makes its counter line, and
    // `written`, whose sides are compared at the end.
    void write(const Doklad1& line, Sides& local)
    {
        lines_.push_back(line);
        local.add(line.md, line.dal);
        written.add(line.md, line.dal);
    }

    std::vector<Doklad1>& lines_;
    std::vector<EarlierLine> earlier_;
    std::map<BalanceKey, std::size_t> chosen_;
};

using SheetRows = std::vector<std::pair<BalanceKey, Sides>>;

/// The balance-sheet balances that the new year opens with.
SheetRows sheetRowsToOpen(const Balances& balances, const YearAccounts& accounts)
{
    SheetRows rows;
    for (const auto& [key, sides] : balances.sheet)
        // The balance accounts of the previous year end with it.
        if (key.ucet != accounts.opening && key.ucet != accounts.closing)
            rows.push_back({key, sides});
    return rows;
}

/// The result by the centres of the account that awaits its approval, or on centre 0 when that has none.
std::map<int, Decimal> resultsToOpen(Books& books, const std::map<int, Decimal>& results, const YearAccounts& accounts)
{
    const auto synthetic = books.syucty.find(Syucty::Sucet == accounts.result / books.station.cfksu);
    std::map<int, Decimal> opened;
    // Centres that the account does not keep are merged: -50 of centre 1 and 20 of centre 2 open
    // as -30 on centre 0.
    for (const auto& [centre, result] : results)
        opened[synthetic && synthetic->sstred ? centre : 0] += result;
    return opened;
}

// The mirror of closeSheet(): the balances keep their side, and the opening account gets one
// counter line per synthetic. A debit balance of 500 is opened as a debit of 500 against a credit
// of 500.
void openSheet(const Station& station, const SheetRows& rows, const YearAccounts& accounts, OpeningWriter& writer)
{
    bySynthetic(
        station, rows, [&](const BalanceKey& key, const Sides& sides) { return writer.add(key, sides.md, sides.dal); },
        [&](int, const Sides& written) { writer.add({.ucet = accounts.opening}, written.dal, written.md); });
}

// A loss is positive and opens as a debit, a profit as a credit; the opening account then takes
// the sum of the centres on the other side. For a result of -50 that is a credit of 50 on the
// result account and a debit of 50 on the opening one.
void openResult(const std::map<int, Decimal>& opened, const YearAccounts& accounts, OpeningWriter& writer)
{
    Sides written;
    for (const auto& [centre, result] : opened) {
        const Sides line = writer.add({.ucet = accounts.result, .str = centre}, result > 0 ? result : Decimal(),
                                      result > 0 ? Decimal() : -result);
        written.add(line.md, line.dal);
    }
    writer.add({.ucet = accounts.opening}, written.dal, written.md);
}

void requireBalanced(const Sides& sides, const QString& what)
{
    if (sides.md != sides.dal)
        throw Refusal(what + (sides.md - sides.dal).toString(2) + " ve stranách, uzávěrka nebyla provedena !",
                      Refusal::Style::Stop);
}

Period closingPeriodOf(const Dod& company)
{
    // Month 13 follows the last calendar month, so the closing lies behind the year's own
    // postings: a year that ends in December 2024 is closed in 202413.
    return Period(company.dobds2.year(), 13);
}

/// Appends the lines that have an amount as one new document, and gives its header.
Idoklady appendDocument(Table<Kniha>& ledger, const std::vector<Kniha>& lines, qint64 number, Period period,
                        const YearSignature& signature, const QString& signer)
{
    Idoklady header{.id = newHeaderId(),
                    .druh = "XX",
                    .doklad = number,
                    .dat = signature.issued,
                    .obdobi = period,
                    .zauct = signature.zauct,
                    .odpoved = signature.odpoved,
                    .uctoval = signer};
    // The lines that an earlier run stored under this number and period are removed first, so a
    // repeated run replaces its document.
    ledger.where(Kniha::Doklad == number && Kniha::Obdobi == period).remove();
    for (Kniha line : lines) {
        if (line.md.isZero() && line.dal.isZero())
            continue;
        line.ddruh = header.druh;
        line.did = header.id;
        line.doklad = number;
        line.dat = signature.issued;
        line.obdobi = period;
        ledger.append(line);
        // The turnover sums the debit side alone; in a balanced document the credits come to the
        // same.
        header.obrat += line.md;
        ++header.poc;
    }
    return header;
}

/// Writes what the document says over a stored header, and leaves the rest.
void overwriteHeader(Table<Idoklady>& headers, const Idoklady& stored, const Idoklady& made)
{
    headers.edit(stored, [&](Idoklady& header) {
        // The assignment below replaces the whole record, so its number and its `opravy` are set
        // aside and put back.
        const RecordNumber recno = header.recno;
        const QString corrections = header.opravy;
        header = made;
        header.recno = recno;
        header.opravy = corrections;
    });
}

void storeClosingDocument(Books& previous, const YearClosing& computed, const YearSignature& signature,
                          const Dod& company, const QString& signer)
{
    std::vector<Kniha> lines;
    lines.reserve(computed.closing.size());
    for (const ClosingLine& line : computed.closing)
        lines.push_back(
            {.stary = true, .ucet = line.ucet, .str = line.str, .md = line.md, .dal = line.dal, .pozn = closingText});
    Idoklady header =
        appendDocument(previous.kniha, lines, closingDocument, closingPeriodOf(company), signature, signer);
    header.datuskut = signature.event;
    header.pozn = "Uzavření účtů - automatická uzávěrka";
    // Without a table of headers in the previous year's books, the closing consists of its ledger
    // lines alone.
    if (!previous.idoklady.exists())
        return;
    const auto stored =
        previous.idoklady.find(Idoklady::Doklad == closingDocument && Idoklady::Obdobi == header.obdobi);
    // Where no header is stored yet, an empty one is appended first, so both cases end in the same
    // overwriting.
    overwriteHeader(previous.idoklady, stored ? *stored : previous.idoklady.append({}), header);
}

void storeOpeningDocument(Books& books, WorkTables& work, const std::vector<Doklad1>& opening,
                          const YearSignature& signature, const QString& signer)
{
    std::vector<Kniha> lines;
    lines.reserve(opening.size());
    for (const Doklad1& line : opening)
        lines.push_back({.zust = true,
                         .ucet = line.ucet,
                         .str = line.str,
                         .zak = line.zak,
                         .md = line.md,
                         .dal = line.dal,
                         .pozn = "Poč.stav-aut.převod",
                         .sparzn = line.sparzn,
                         .sparid = line.sparid});
    Idoklady header = appendDocument(books.kniha, lines, openingDocument, books.station.urokp, signature, signer);
    header.pozn = "Počáteční stav - automatický převod";
    books.kniha.pack();
    overwriteHeader(books.idoklady, vloz_poc(books), header);
    // A ledger period outside the fiscal year moves to its first month; one inside stays, in either calendar year.
    keepLedgerPeriodInYear(books);
    // The stored lines come from the computation and not from the work table, whose contents are
    // dropped unread.
    work.lines.zap();
}

} // namespace

YearAccounts YearAccounts::proposed(const Station& station)
{
    // Multiplying by cfksu puts zeros in the analytic digits: with 1000, synthetic 701 gives
    // account 701000.
    return {701 * station.cfksu, 702 * station.cfksu, 710 * station.cfksu, 431 * station.cfksu};
}

QString previousYearFolder(Books& books)
{
    const auto folder = masterdata::lastYearFolder(books);
    if (!folder)
        throw Refusal("Nejprve zadejte cestu k minulému roku\n\nv nabídce Informace o firmě.", Refusal::Style::Stop);
    return *folder;
}

YearClosing computeYearClosing(Books& books, Books& previous, const YearAccounts& accounts)
{
    const Balances balances = balancesOf(books, previous);
    const std::map<int, Decimal> results = resultsByCentre(balances);
    YearClosing computed{.accounts = accounts};

    ClosingWriter closing(computed.closing);
    closeResults(balances, accounts, closing);
    closeSheet(books.station, balances, accounts, closing);
    // Moves each centre's result from profit and loss to the closing account. A profit of 50, so
    // far a credit on profit and loss, is debited there and credited to the closing account, which
    // leaves profit and loss at zero.
    for (const auto& [centre, result] : results) {
        closing.add(accounts.closing, 0, result, Decimal());
        closing.add(accounts.profitAndLoss, centre, Decimal(), result);
    }

    const SheetRows sheet = sheetRowsToOpen(balances, accounts);
    const std::map<int, Decimal> result = resultsToOpen(books, results, accounts);
    // The keys for which add() will write something, in the order in which it is called. A balance
    // of zero is left out, as it would take an earlier line and then write nothing.
    std::vector<BalanceKey> opened;
    for (const auto& [key, sides] : sheet)
        if (!sides.balance().isZero())
            opened.push_back(key);
    // These keys must equal those that openResult() builds, with job and mark empty, or the
    // earlier line assigned here would not be found.
    for (const auto& [centre, amount] : result)
        if (!amount.isZero())
            opened.push_back({.ucet = accounts.result, .str = centre});
    OpeningWriter opening(books, computed.opening);
    opening.assign(opened);
    openSheet(books.station, sheet, accounts, opening);
    openResult(result, accounts, opening);

    // Each group of lines has its counter line, so the sides agree as long as the writers above
    // keep to that. A difference stops the closing before anything is stored.
    requireBalanced(closing.written, "UZAVER - Rozdíl ");
    requireBalanced(opening.written, "DOKLADZ - Rozdíl ");
    // Period, date, flag and text are filled in for the lines handed back to the caller.
    // storeOpeningDocument() does not read them and sets its own.
    const Period waiting(books.dod.row().dobdu.year(), 0);
    for (Doklad1& line : computed.opening) {
        line.obdobi = waiting;
        line.dat = books.station.datum;
        line.zust = true;
        line.pozn = openingText;
    }
    return computed;
}

void storeYearClosing(Books& books, Books& previous, WorkTables& work, const YearClosing& computed,
                      bool closePreviousYear, const YearSignature& signature)
{
    if (signature.zauct == 0 || signature.odpoved == 0)
        throw Refusal("Zadejte odpovědné osoby !");
    // Declared outside the transaction, so that the lock on the previous year's headers is held
    // until the function returns. A lock that cannot be had is reported as a failed closing,
    // before anything is written.
    std::optional<Lock> headers;
    if (closePreviousYear && previous.idoklady.exists()) {
        try {
            headers.emplace(previous.idoklady.exclusive());
        } catch (const Refusal&) {
            throw Refusal(closingFailed, Refusal::Style::Stop);
        }
    }
    // A temporary header that is not stored; what sign() leaves in its `uctoval` goes into both
    // documents.
    Idoklady signer{.zauct = signature.zauct};
    sign(books, signer);
    const QStringList written =
        closePreviousYear ? QStringList{books.folder, previous.folder} : QStringList{books.folder};
    // Of `computed` nothing but the accounts is used. The lines are worked out again, so postings
    // made since the preview are included, and the earlier opening lines are read before they are
    // replaced.
    books.station.store.transaction(written, [&] {
        // The previous year stays open to other stations while the persons are asked for.
        const YearClosing now = computeYearClosing(books, previous, computed.accounts);
        if (closePreviousYear)
            storeClosingDocument(previous, now, signature, books.dod.row(), signer.uctoval);
        storeOpeningDocument(books, work, now.opening, signature, signer.uctoval);
    });
}

} // namespace obrix::ledger
