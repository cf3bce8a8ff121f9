#include "bankimport/rules/store.h"

#include "masterdata/rules/currency.h"
#include "posting/rules/bank_items.h"
#include "posting/rules/matching.h"
#include "posting/rules/numbering.h"
#include "posting/rules/periods.h"
#include "posting/rules/settlement.h"

#include <QFileInfo>

#include <map>
#include <set>

namespace obrix::bankimport {

using namespace posting;

namespace {

constexpr int lastStatement = 999;

Refusal unknownAccount(const QString& code)
{
    return Refusal("Bankovní účet " + code + " není v číselníku účtů.", Refusal::Style::Stop);
}

Uctyb accountOf(Books& books, const QString& code)
{
    const auto account = books.uctyb.find(Uctyb::Druuc == code);
    if (!account)
        throw unknownAccount(code);
    return *account;
}

/// The save of a statement file inside its transaction. The settings and rules are read once; each statement's lines,
/// account and open invoices once as it comes, and its rows are written together before the next one is read, so that
/// every statement meets what the ones before it stored.
class StatementSave {
public:
    explicit StatementSave(Books& books) : books_(books), company_(books.dod.row()), rules_(books.predkb.rows()) {}

    /// Items of one account and statement.
    void store(std::span<const StagedItem> items)
    {
        const StagedItem& first = items.front();
        if (first.cvupl < 0 || first.cvupl > lastStatement)
            throw Refusal("Výpis číslo " + QString::number(first.cvupl) + " účtu " + first.banpl.trimmed() +
                              " nelze uložit: čísla výpisů končí na 999.",
                          Refusal::Style::Stop);
        const std::vector<Uctyb> accounts = books_.uctyb.where(Uctyb::Druuc == first.banpl).rows();
        if (accounts.empty())
            throw unknownAccount(first.banpl);
        // The account's balance is the sum of its items: items that moved none, or two, would break it for good.
        ensure(accounts.size() == 1, "a bank item moves the balance of its one account");
        const Uctyb& before = accounts.front();
        Statement statement{.account = before,
                            .entry = obdobi_pl_por(books_, first.banpl),
                            .posting = accountingPeriod(books_, Book::Bank, first.banpl)};
        readInvoices(statement, items);
        statement.ids = newDocumentIds(books_.platby, "B", items.size());
        for (const StagedItem& staged : items)
            add(statement, staged);
        write(statement, before);
    }

private:
    struct Statement {
        Uctyb account;
        Period entry, posting;
        /// The last line of the statement in each year.
        std::map<int, int> lastLines;
        /// The open invoices of the items' symbols, in record order, as this statement leaves them.
        std::map<qint64, std::vector<Faktury>> invoices;
        /// The paid ones as they were read.
        std::map<RecordNumber, Faktury> paidInvoices;
        /// One for each item, drawn for the whole statement.
        std::vector<QString> ids;
        std::vector<Platby> items;
        std::vector<Hlaknif> lines;
        std::vector<Plafa> logged;
    };

    void readInvoices(Statement& statement, std::span<const StagedItem> items) const
    {
        std::set<qint64> symbols;
        for (const StagedItem& staged : items)
            if (!staged.cizmpl)
                symbols.insert(staged.cispl);
        if (symbols.empty())
            return;
        const std::vector<qint64> listed(symbols.begin(), symbols.end());
        for (const Faktury& invoice : books_.faktury.where(oneOf(Faktury::Cisfa, listed) && !Faktury::Zrufa).rows())
            statement.invoices[invoice.cisfa].push_back(invoice);
    }

    void add(Statement& statement, const StagedItem& staged)
    {
        Platby item = itemOf(statement, staged);
        statement.account.cisuc = staged.cvupl;
        statement.account.zustuc += item.caspl;
        statement.account.zustmuc =
            statement.account.cizmuc ? statement.account.zustmuc + item.casplm : statement.account.zustuc;
        pair(statement, item);
        statement.items.push_back(item);
    }

    /// The item as it is stored: the next line of its statement in its year, with an ID of its own.
    Platby itemOf(Statement& statement, const StagedItem& staged)
    {
        const Period ofDate(staged.datpl.year(), staged.datpl.month());
        Platby item{.obdpl = staged.datpl.isValid() && statement.entry < ofDate ? ofDate : statement.entry,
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
        if (staged.cizmpl) {
            item.cizmpl = true;
            item.menapl = staged.menapl;
            item.casplm = staged.caspl;
            item.kurspl = staged.kurspl.round(3);
            item.caspl = masterdata::mena_kc(books_, staged.caspl, staged.menapl, item.kurspl);
        } else {
            item.caspl = staged.caspl;
        }
        item.zbypl = item.caspl;
        item.zbyplm = item.casplm;

        const auto [last, isNew] = statement.lastLines.try_emplace(item.obdpl.year());
        last->second = isNew ? cvumax(books_, item.banpl, staged.cvupl, item.obdpl)
                             : nextStatementLine(staged.cvupl, last->second);
        item.cvupl = last->second;
        item.id = statement.ids[statement.items.size()];
        return item;
    }

    /// Settles the invoice that the item pays, or posts it by its rule, as the automatic pairing does.
    void pair(Statement& statement, Platby& item)
    {
        const Payment payment = Payment::of(item);
        const Period period = std::max(statement.posting, payment.period);
        if (Faktury* invoice = item.cizmpl ? nullptr : paidInvoice(statement, payment)) {
            if (periodsForbidPairing(company_, Book::Bank, *invoice))
                return;
            SettlementWrites writes =
                settlementWrites(books_, company_, payment, *invoice,
                                 Settlement::of(company_, books_.station, payment, *invoice), period);
            settled(item, writes.payment.state);
            statement.paidInvoices.try_emplace(invoice->recno, *invoice);
            *invoice = writes.invoice;
            statement.logged.push_back(writes.logged);
            std::ranges::move(writes.lines, std::back_inserter(statement.lines));
        } else if (const auto rule = findRule(rules_, item)) {
            RuleWrites writes = ruleWrites(books_, company_, item, *rule, period);
            item = writes.item;
            statement.logged.push_back(writes.logged);
            std::ranges::move(writes.lines, std::back_inserter(statement.lines));
        }
    }

    Faktury* paidInvoice(Statement& statement, const Payment& payment) const
    {
        const auto found = statement.invoices.find(payment.symbol);
        if (found == statement.invoices.end())
            return nullptr;
        for (Faktury& invoice : found->second)
            if (isPaidBy(invoice, payment, company_.dcaza))
                return &invoice;
        return nullptr;
    }

    void write(Statement& statement, const Uctyb& before)
    {
        books_.platby.appendAll(statement.items);
        books_.uctyb.update(before, statement.account);
        books_.hlaknif.appendAll(statement.lines);
        books_.plafa.appendAll(statement.logged);
        for (const auto& [symbol, invoices] : statement.invoices)
            for (const Faktury& invoice : invoices)
                if (const auto paid = statement.paidInvoices.find(invoice.recno); paid != statement.paidInvoices.end())
                    books_.faktury.update(paid->second, invoice);
    }

    Books& books_;
    const Dod company_;
    const std::vector<Predkb> rules_;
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

void storeStatement(Books& books, const std::vector<StagedItem>& items, const PostingLocks&)
{
    books.transaction([&] {
        StatementSave save(books);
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
}

std::vector<bool> alreadyStored(Books& books, const std::vector<StagedItem>& items)
{
    const int year = books.dod.row().dobdb.year();
    std::vector<bool> stored(items.size());
    std::set<RecordNumber> taken;
    for (size_t i = 0; i < items.size(); ++i) {
        const StagedItem& item = items[i];
        const qint64 low = qint64(item.cvupl) * 1000, high = low + 999;
        for (const Platby& row : books.platby
                                     .where(Platby::Banpl == item.banpl && between(Platby::Cvupl, low, high) &&
                                            Platby::Datpl == item.datpl && Platby::Cispl == item.cispl)
                                     .rows()) {
            const Decimal amount = row.cizmpl ? row.casplm : row.caspl;
            if (row.obdpl.year() != year || amount != item.caspl || row.uctpl.trimmed() != item.uctpl.trimmed() ||
                taken.contains(row.recno))
                continue;
            taken.insert(row.recno);
            stored[i] = true;
            break;
        }
    }
    return stored;
}

QString backupName(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.indexOf(u'.', slash + 1);
    return (dot < 0 ? path : path.left(dot)) + ".bak";
}

} // namespace obrix::bankimport
