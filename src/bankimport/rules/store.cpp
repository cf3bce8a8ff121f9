#include "bankimport/rules/store.h"

#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/account_currency.h"
#include "posting/rules/bank_items.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/matching.h"
#include "posting/rules/numbering.h"
#include "posting/rules/other_year.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

#include <QFileInfo>

#include <map>
#include <set>
#include <unordered_set>

namespace obrix::bankimport {

using namespace posting;

namespace {

constexpr int lastStatement = 999;

Refusal unknownAccount(const QString& code)
{
    return Refusal("Bankovní účet " + code + " není v číselníku účtů.", Refusal::Style::Stop);
}

/// The period that the save gives an item: its account's entry period, or the month of its date when that is later.
Period periodOf(Period entry, QDate date)
{
    const Period ofDate(date.year(), date.month());
    return date.isValid() && entry < ofDate ? ofDate : entry;
}

Uctyb accountOf(Books& books, const QString& code)
{
    const auto account = books.uctyb.find(Uctyb::Druuc == code);
    if (!account)
        throw unknownAccount(code);
    return *account;
}

/// The save of a statement file inside its transaction. The settings and rules are read once, and each statement's
/// lines, account and open invoices once as it comes. A statement's paid invoices, journal lines and pairing log are
/// stored after it, so that the next one reads the invoices as it left them; the items, which the numbering and the
/// document IDs of the next statements read, are written together at the end.
class StatementSave {
public:
    StatementSave(Books& books, std::size_t items, const std::function<void(const StagedItem&)>& storing)
        : books_(books), company_(books.dod.row()), rules_(books.predkb.rows()), storing_(storing)
    {
        items_.reserve(items);
        ids_.reserve(items);
    }

    /// Items of one account and statement.
    void store(std::span<const StagedItem> items)
    {
        const StagedItem& first = items.front();
        if (first.cvupl < 0 || first.cvupl > lastStatement)
            throw Refusal("Výpis číslo " + QString::number(first.cvupl) + " účtu " + first.banpl.trimmed() +
                              " nelze uložit: čísla výpisů končí na 999.",
                          Refusal::Style::Stop);
        Statement statement{.account = account(first.banpl),
                            .entry = obdobi_pl_por(books_, first.banpl),
                            .posting = accountingPeriod(books_, Book::Bank, first.banpl)};
        readInvoices(statement, items);
        const std::vector<QString> ids = newDocumentIds(books_.platby, "B", items.size(), ids_);
        // An item pays an invoice or is posted by a rule in two journal lines, and in two more through the interim
        // account when the invoice's period is later; or it is left open.
        lines_.reserve(4 * items.size());
        logged_.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (storing_)
                storing_(items[i]);
            add(statement, items[i], ids[i]);
        }
        for (const auto& [recno, before] : paidInvoices_)
            books_.faktury.update(before, std::move(invoices_.at(recno)));
        paidInvoices_.clear();
        invoices_.clear();
        books_.hlaknif.appendAll(lines_);
        lines_.clear();
        books_.plafa.appendAll(logged_);
        logged_.clear();
    }

    void write()
    {
        books_.platby.appendAll(items_);
        for (const auto& [code, account] : accounts_)
            books_.uctyb.update(account.first, account.second);
    }

private:
    struct Statement {
        Uctyb& account;
        Period entry, posting;
        /// The open invoices of the items' symbols, in record order.
        std::map<qint64, std::vector<RecordNumber>> invoices;
    };

    /// The account as the items before have left it.
    Uctyb& account(const QString& code)
    {
        if (const auto known = accounts_.find(code); known != accounts_.end())
            return known->second.second;
        const std::vector<Uctyb> accounts = books_.uctyb.where(Uctyb::Druuc == code).rows();
        if (accounts.empty())
            throw unknownAccount(code);
        // The account's balance is the sum of its items: items that moved none, or two, would break it for good.
        ensure(accounts.size() == 1, "a bank item moves the balance of its one account");
        return accounts_.try_emplace(code, accounts.front(), accounts.front()).first->second.second;
    }

    void readInvoices(Statement& statement, std::span<const StagedItem> items)
    {
        std::set<qint64> symbols;
        for (const StagedItem& staged : items)
            if (!staged.cizmpl)
                symbols.insert(staged.cispl);
        if (symbols.empty())
            return;
        const std::vector<qint64> listed(symbols.begin(), symbols.end());
        // In the order of the symbol's index, which needs no sorting; each symbol's invoices stay in record order.
        for (Faktury& invoice :
             books_.faktury.where(oneOf(Faktury::Cisfa, listed) && !Faktury::Zrufa).orderBy(Faktury::Cisfa).rows()) {
            statement.invoices[invoice.cisfa].push_back(invoice.recno);
            invoices_.emplace(invoice.recno, std::move(invoice));
        }
    }

    void add(Statement& statement, const StagedItem& staged, const QString& id)
    {
        Platby item = itemOf(statement, staged);
        item.id = id;
        Uctyb& account = statement.account;
        account.cisuc = staged.cvupl;
        account.zustuc += item.caspl;
        account.zustmuc = account.cizmuc ? account.zustmuc + item.casplm : account.zustuc;
        pair(statement, item);
        items_.push_back(std::move(item));
    }

    /// The item as it is stored, as the next line of its statement in its year. An item takes the month of its date
    /// when that is later than the open one, which must then lie in the accounting year: a later one is no period of
    /// these books, and an item there would move the account's balance without showing in any of the year's figures.
    Platby itemOf(const Statement& statement, const StagedItem& staged)
    {
        const Period ofDate(staged.datpl.year(), staged.datpl.month());
        if (staged.datpl.isValid() && statement.entry < ofDate && company_.dobdu2.number() != 0 &&
            company_.dobdu2 < ofDate)
            throw Refusal(QString("Platba ze dne %1 na výpisu číslo %2 účtu %3 nepatří do účetního roku.")
                              .arg(staged.datpl.toString("dd.MM.yyyy"))
                              .arg(staged.cvupl)
                              .arg(staged.banpl.trimmed()),
                          Refusal::Style::Stop);
        // A crown item, such as a fee, moves the crowns of a currency account alone.
        const Uctyb& account = statement.account;
        if (staged.cizmpl && !takesCurrency(account, staged.menapl))
            throw Refusal(
                QString("Platbu v %1 ze dne %2 na výpisu číslo %3 nelze uložit na účet %4, který je veden v %5.")
                    .arg(staged.menapl.trimmed(), staged.datpl.toString("dd.MM.yyyy"))
                    .arg(staged.cvupl)
                    .arg(staged.banpl.trimmed(), account.menauc.trimmed()),
                Refusal::Style::Stop);
        Platby item{.obdpl = periodOf(statement.entry, staged.datpl),
                    .banpl = staged.banpl,
                    .cispl = staged.cispl,
                    .datpl = staged.datpl,
                    .adrpl = staged.adrpl,
                    .uctpl = staged.uctpl,
                    .spepl = staged.spepl,
                    .konpl = staged.konpl,
                    .anupl = staged.anupl,
                    .strpl = company_.dstr ? staged.strpl : 0,
                    .uzivatel = books_.station.uz_cislo};
        // Rounded as the field stores it, so that the balance moves by what the item holds.
        const Decimal amount = staged.caspl.round(2);
        if (staged.cizmpl) {
            item.cizmpl = true;
            item.menapl = staged.menapl;
            item.casplm = amount;
            // The field keeps three decimals of the rate; the crowns come from the whole rate, as the currency list
            // or the user gave it. The code is the file's: one that begins with ">" must not turn the conversion round.
            item.kurspl = staged.kurspl.round(3);
            item.caspl = masterdata::currencyToCrowns(books_, amount, staged.menapl, staged.kurspl);
            // The rate dialog takes 0 as it takes any rate; but a payment of no crowns would be posted by a rule of any
            // amount with no journal line, and its money would be missing from the books while it showed as posted.
            // A format that takes the rate from the currency list asks none when the file is read again.
            if (!amount.isZero() && item.caspl.isZero())
                throw Refusal(QString("Platba %1 %2 ze dne %3 na výpisu číslo %4 účtu %5 by v kurzu %6 dala 0 Kč. "
                                      "Vymažte ji, nebo %7")
                                  .arg(amount.toString(2), staged.menapl.trimmed(), staged.datpl.toString("dd.MM.yyyy"))
                                  .arg(staged.cvupl)
                                  .arg(staged.banpl.trimmed(), staged.kurspl.round(3).toString(3),
                                       staged.listed_rate ? "opravte kurs měny " + staged.menapl.trimmed() +
                                                                " v číselníku měn a nahrajte výpis znovu."
                                                          : QString("nahrajte výpis znovu a zadejte kurs.")),
                              Refusal::Style::Stop);
        } else {
            item.caspl = amount;
        }
        item.zbypl = item.caspl;
        item.zbyplm = item.casplm;

        const auto [last, isNew] = lastLines_.try_emplace({item.banpl, staged.cvupl, item.obdpl.year()});
        last->second = isNew ? cvumax(books_, item.banpl, staged.cvupl, item.obdpl)
                             : nextStatementLine(staged.cvupl, last->second);
        item.cvupl = last->second;
        return item;
    }

    /// Settles the invoice that the item pays, or posts it by its rule, as the automatic pairing does.
    void pair(const Statement& statement, Platby& item)
    {
        const Payment payment = Payment::of(item);
        const Period period = std::max(statement.posting, payment.period);
        if (Faktury* invoice = item.cizmpl ? nullptr : paidInvoice(statement, payment)) {
            if (periodsForbidPairing(company_, Book::Bank, *invoice))
                return;
            const Settlement settlement = Settlement::of(company_, payment, *invoice);
            // Left for the user to pair once the setting is made.
            if (settlementFault(books_, payment, *invoice, settlement, period, holds_))
                return;
            SettlementWrites writes = settlementWrites(books_, company_, payment, *invoice, settlement, period, holds_);
            settled(item, writes.payment.state, *invoice);
            paidInvoices_.try_emplace(invoice->recno, *invoice);
            *invoice = std::move(writes.invoice);
            logged_.push_back(std::move(writes.logged));
            std::ranges::move(writes.lines, std::back_inserter(lines_));
        } else if (const auto rule = findRule(rules_, item)) {
            std::optional<RuleWrites> writes =
                completeRuleWrites(books_, company_, item, *rule,
                                   accountsOf(statement.account.holding(), payment.isReceipt), period, holds_);
            // Left for the user to post once the rule has its accounts, or a tax document's kind that the VAT return
            // counts, and a centre and a job of their lists: another station may have removed the rule's kind, centre
            // or job since the rule was saved.
            if (!writes || !hasKnownTaxKind(books_, writes->item) || !hasKnownCodes(*rule))
                return;
            item = std::move(writes->item);
            logged_.push_back(std::move(writes->logged));
            std::ranges::move(writes->lines, std::back_inserter(lines_));
        }
    }

    /// Whether the rule's centre and job are still in their lists; asked once a rule.
    bool hasKnownCodes(const Predkb& rule)
    {
        const auto [known, isNew] = knownCodes_.try_emplace(rule.recno);
        if (isNew)
            known->second = posting::hasKnownCodes(books_, company_, rule);
        return known->second;
    }

    Faktury* paidInvoice(const Statement& statement, const Payment& payment)
    {
        const auto found = statement.invoices.find(payment.symbol);
        if (found == statement.invoices.end())
            return nullptr;
        for (const RecordNumber recno : found->second)
            if (Faktury& invoice = invoices_.at(recno); isPaidBy(invoice, payment, company_.dcaza))
                return &invoice;
        return nullptr;
    }

    Books& books_;
    const Dod company_;
    /// The accounts that the chart holds or lacks, as the pairings and rules of the save have asked for them.
    const ChartHolds holds_ = posting::rememberedChart(books_);
    const std::vector<Predkb> rules_;
    const std::function<void(const StagedItem&)>& storing_;
    /// Each account as read, and as the items leave it.
    std::map<QString, std::pair<Uctyb, Uctyb>> accounts_;
    /// The last line of each account's statement in each year.
    std::map<std::tuple<QString, int, int>, int> lastLines_;
    /// Of each rule met: whether its centre and job are known.
    std::map<RecordNumber, bool> knownCodes_;
    std::unordered_set<QString> ids_;
    /// The statement's open invoices, as its items leave them, and the paid ones as they were read.
    std::map<RecordNumber, Faktury> invoices_, paidInvoices_;
    std::vector<Platby> items_;
    std::vector<Hlaknif> lines_;
    std::vector<Plafa> logged_;
};

} // namespace

std::vector<Lock> lockAccounts(Books& books, const std::vector<StagedItem>& items)
{
    std::set<QString> codes;
    for (const StagedItem& item : items)
        codes.insert(item.banpl);
    std::vector<Lock> locks;
    for (const QString& code : codes) {
        Uctyb account = accountOf(books, code);
        try {
            locks.push_back(books.uctyb.lock(account));
        } catch (const Refusal&) {
            throw Refusal("Do účtu " + code.trimmed() + " právě zadává jiná stanice.", Refusal::Style::Stop);
        }
    }
    return locks;
}

void storeStatement(Books& books, const std::vector<StagedItem>& items, const PostingLocks&,
                    const std::function<void(const StagedItem&)>& storing, const std::map<int, int>& unitsAsked)
{
    books.transaction([&] {
        for (const StagedItem& item : items)
            if (const auto asked = unitsAsked.find(item.staged_row); item.cizmpl && asked != unitsAsked.end()) {
                // Off the list when its rate was asked, for one unit: the list may have taken it in since, for more.
                if (asked->second == 0) {
                    if (masterdata::meny_mno(books, item.menapl) != 1 && !item.caspl.round(2).isZero())
                        throw Refusal(posting::currencyUnitsChanged);
                    continue;
                }
                // The crowns are worked out here under the list's units: a currency taken off it since would give them
                // as if its rate were for one unit.
                if (!books.meny.where(Meny::Mena == item.menapl).exists())
                    throw Refusal(posting::currencyUnitsChanged);
                posting::requireUnitsAsShown(books, item.menapl, asked->second, item.kurspl, {item.caspl.round(2)});
            }
        StatementSave save(books, items.size(), storing);
        // The lines and the log are written statement by statement; about as many as the items, they have their
        // indexes built once after the last statement.
        books.hlaknif.appendInBatches(items.size(), [&] {
            books.plafa.appendInBatches(items.size(), [&] {
                auto first = items.begin();
                while (first != items.end()) {
                    const auto sameStatement = [&](const StagedItem& item) {
                        return item.banpl == first->banpl && item.cvupl == first->cvupl;
                    };
                    const auto end = std::find_if_not(first, items.end(), sameStatement);
                    save.store({first, end});
                    first = end;
                }
            });
        });
        save.write();
    });
}

namespace {

std::vector<bool> storedIn(Books& books, const std::vector<StagedItem>& items)
{
    const Dod company = books.dod.row();
    std::map<QString, Period> entries;
    // The stored lines of each account's statement, read once.
    std::map<std::pair<QString, int>, std::vector<Platby>> statements;
    const auto statementLines = [&](const QString& account, int number) -> const std::vector<Platby>& {
        auto [lines, isNew] = statements.try_emplace({account, number});
        if (isNew) {
            const qint64 low = qint64(number) * 1000, high = low + 999;
            lines->second = books.platby.where(Platby::Banpl == account && between(Platby::Cvupl, low, high)).rows();
        }
        return lines->second;
    };
    // An item that the file gives no number of its own was stored under the number typed then, or its month, which
    // need not be the one it has now: it is looked for among the stored lines of its account and day, of whatever
    // statement. Each account's are read once, for all such days of the file.
    std::map<QString, std::set<QDate>> unnumberedDays;
    for (const StagedItem& item : items)
        if (item.unnumbered && item.datpl.isValid())
            unnumberedDays[item.banpl].insert(item.datpl);
    std::map<QString, std::map<QDate, std::vector<Platby>>> days;
    const auto dayLines = [&](const StagedItem& item) -> const std::vector<Platby>& {
        auto [ofAccount, isNew] = days.try_emplace(item.banpl);
        if (isNew) {
            const std::set<QDate>& ofItems = unnumberedDays[item.banpl];
            books.platby.where(Platby::Banpl == item.banpl && oneOf(Platby::Datpl, {ofItems.begin(), ofItems.end()}))
                .forEach([&](const Platby& row) { ofAccount->second[row.datpl].push_back(row); });
        }
        static const std::vector<Platby> none;
        const auto ofDay = ofAccount->second.find(item.datpl);
        return ofDay == ofAccount->second.end() ? none : ofDay->second;
    };
    const auto linesOf = [&](const StagedItem& item) -> const std::vector<Platby>& {
        return item.unnumbered && item.datpl.isValid() ? dayLines(item) : statementLines(item.banpl, item.cvupl);
    };
    // The symbols and the counter account come from the bank, and only the variable symbol can be corrected in the
    // review: a payment of one payer with the amount of a stored one on its day is told apart by the others.
    const auto isCopy = [&](const StagedItem& item, const Platby& row) {
        if (row.datpl != item.datpl || (row.cizmpl ? row.casplm : row.caspl) != item.caspl ||
            row.uctpl.trimmed() != item.uctpl.trimmed() || row.konpl != item.konpl || row.spepl != item.spepl)
            return false;
        auto [entry, isNew] = entries.try_emplace(item.banpl);
        if (isNew)
            entry->second = obdobi_pl_por(books, item.banpl);
        // A statement's lines are numbered in each year: its items lie in the year that the save would put them in
        // now, or, stored before a closing took the bank's period past the accounting year's end, in that year.
        const int year = periodOf(entry->second, item.datpl).year();
        return row.obdpl.year() == year || (company.dobdu1 <= row.obdpl && row.obdpl <= company.dobdu2);
    };
    std::vector<bool> stored(items.size());
    std::set<RecordNumber> taken;
    // The statements of which the file brings items again that are stored with their symbols.
    std::set<std::pair<QString, int>> again;
    const auto find = [&](bool bySymbol) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (stored[i] || (!bySymbol && !again.contains({items[i].banpl, items[i].cvupl})))
                continue;
            for (const Platby& row : linesOf(items[i])) {
                if ((bySymbol && row.cispl != items[i].cispl) || taken.contains(row.recno) || !isCopy(items[i], row))
                    continue;
                taken.insert(row.recno);
                stored[i] = true;
                if (bySymbol)
                    again.insert({items[i].banpl, items[i].cvupl});
                break;
            }
        }
    };
    // The review lets the user correct a variable symbol, which is stored as corrected: the items that no stored one
    // matches with its symbol are looked for again without it, among those left, where the file brings a statement
    // again. A statement numbered by the month collects the items of several files, and a new payment of one payer
    // with the amount and date of a stored one, in a file that brings nothing stored, is no item stored before.
    find(true);
    // A statement whose every item had its symbol corrected, as one of a single payment often has, is brought again
    // when the file holds each of its stored lines, and no other item of it: stored twice, it would double the money.
    std::map<std::pair<QString, int>, std::vector<std::size_t>> statementItems;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!again.contains({items[i].banpl, items[i].cvupl}))
            statementItems[{items[i].banpl, items[i].cvupl}].push_back(i);
    for (const auto& [statement, indexes] : statementItems) {
        std::set<RecordNumber> matched;
        std::set<int> years;
        // The statements that the lines found are stored in: one, unless the file gives no numbers.
        std::set<int> storedAs;
        for (const std::size_t i : indexes) {
            for (const Platby& row : linesOf(items[i])) {
                if (!taken.contains(row.recno) && !matched.contains(row.recno) && isCopy(items[i], row)) {
                    matched.insert(row.recno);
                    years.insert(row.obdpl.year());
                    storedAs.insert(int(row.cvupl / 1000));
                    break;
                }
            }
        }
        if (storedAs.size() != 1)
            continue;
        const std::vector<Platby>& lines = statementLines(statement.first, *storedAs.begin());
        const auto ofYears =
            std::ranges::count_if(lines, [&](const Platby& row) { return years.contains(row.obdpl.year()); });
        if (matched.size() == indexes.size() && std::size_t(ofYears) == indexes.size())
            again.insert(statement);
    }
    find(false);
    return stored;
}

} // namespace

std::vector<bool> alreadyStored(Books& books, const std::vector<StagedItem>& items)
{
    std::vector<bool> stored = storedIn(books, items);
    // A statement of late December is often read again in January, in the new year's folder, where its items would
    // go into January: those dated before this year are held when last year's bank book holds them.
    const Period first = books.dod.row().dobdu1;
    if (first.number() == 0)
        return stored;
    std::vector<std::size_t> earlier;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!stored[i] && items[i].datpl.isValid() && Period(items[i].datpl.year(), items[i].datpl.month()) < first)
            earlier.push_back(i);
    if (earlier.empty())
        return stored;
    const auto lastYear = openLastYear(books);
    if (!lastYear || !lastYear->platby.exists() || !lastYear->uctyb.exists())
        return stored;
    std::vector<StagedItem> theirs;
    theirs.reserve(earlier.size());
    for (const std::size_t i : earlier)
        theirs.push_back(items[i]);
    const std::vector<bool> there = storedIn(*lastYear, theirs);
    for (std::size_t k = 0; k < earlier.size(); ++k)
        stored[earlier[k]] = there[k];
    return stored;
}

void refuseStoredMeanwhile(Books& books, const std::vector<StagedItem>& opened, std::vector<bool>& held,
                           std::vector<StagedItem>& items)
{
    // Matched as the review's were, over all the items that it opened with: an item that the user removed still
    // takes its stored one, and leaves none for its twin.
    const std::vector<bool> stored = alreadyStored(books, opened);
    std::set<int> meanwhile;
    for (std::size_t i = 0; i < opened.size(); ++i) {
        if (stored[i] && !held[i])
            meanwhile.insert(opened[i].staged_row);
        held[i] = held[i] || stored[i];
    }
    int marked = 0;
    for (StagedItem& item : items) {
        if (meanwhile.contains(item.staged_row)) {
            item.vyber = true;
            ++marked;
        }
    }
    if (marked > 0)
        throw Refusal("Nahraných plateb, které už v bance jsou: " + QString::number(marked) + ". Jsou označeny.",
                      Refusal::Style::Stop);
}

QString backupName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.indexOf(u'.', slash + 1);
    return (dot < 0 ? path : path.left(dot)) + ".bak";
}

} // namespace obrix::bankimport
