/*
 * Compares the payments of a book with what the journal holds on their accounts and returns those
 * that disagree. `loadPayments` first gives `Check` the desks or bank accounts and then the
 * payments. After that each journal line is added to its payment or, if it touches an own account
 * without belonging to a payment or a header, becomes a row of its own. What balances is dropped
 * at the end.
 */
#include "posting/rules/posting_check.h"

#include "framework/values/text.h"
#include "posting/rules/payment_index.h"
#include <set>

namespace obrix::posting {

namespace {

/// The accounts of a desk or bank account that the check looks at.
struct Watched {
    int own = 0, interimReceipts = 0, interimPayments = 0;
};

PostingMismatch strayRow(const Hlaknif& line, Book book)
{
    PostingMismatch row{line.dobdobi, line.ddruh, line.dtyp, line.dintcis};
    // A line carries two keys. When the first is of another book and names no desk or account,
    // while the second names one, the row is shown under the second.
    if (!line.dtyp.startsWith(letterOf(book)) && line.ddruh.isEmpty() && !line.sdruh.isEmpty())
        row = {line.sobdobi, line.sdruh, line.styp, line.sintcis};
    row.ucet = line.ucet;
    row.castkau = line.md - line.dal;
    return row;
}

// The steps may not be mixed: watch and add, then count, then take. The index numbers the added
// payments from 0, and these places serve as positions in `rows_`; a payment added after a stray
// row had been appended would be matched to the wrong row.
class Check {
public:
    explicit Check(Book book) : book_(book) {}

    void watch(const QString& code, const Watched& accounts)
    {
        units_.emplace(code, accounts);
        ownAccounts_.insert(accounts.own);
    }

    void add(const Payment& payment, const Decimal& remainderAtYearStart)
    {
        const Payment::State& state = payment.state;
        index_.add(payment);
        rows_.push_back({payment.period, payment.code, documentType(payment), payment.number, payment.amount,
                         state.remainder, remainderAtYearStart, state.isPosted, state.passedClosing, state.account});
        rows_.back().precn = payment.recno;
    }

    /// A header of a summary or split document is not checked itself: its amount is checked on its lines. Its own
    /// journal lines, those that close its rest not yet split to the unidentified payments, belong to it all the same.
    void addHeader(const Pokladna& header)
    {
        if (!header.id.isEmpty())
            headers_.insert(header.id);
    }

    void count(const Hlaknif& line)
    {
        if (const auto place = index_.placeOf(line))
            count(line, rows_[*place]);
        else if (line.dtyp.startsWith(u'P') && headers_.contains(line.did))
            return;
        else if (ownAccounts_.contains(line.ucet))
            rows_.push_back(strayRow(line, book_));
    }

    std::vector<PostingMismatch> takeMismatches()
    {
        // What is posted must equal the amount less the remainder: a receipt of 1000 with 300 left
        // needs 700 on its own and interim accounts together, and an expense the same with minus
        // signs.
        std::erase_if(rows_,
                      [](const PostingMismatch& row) { return row.castkau + row.castkas == row.castka - row.zbyva; });
        // Hands the rows over, so this has to be the last call on the object.
        return std::move(rows_);
    }

private:
    void count(const Hlaknif& line, PostingMismatch& payment) const
    {
        // Without its desk or account in the register, a payment has no accounts to compare with,
        // so its lines add nothing to it.
        const auto unit = units_.find(payment.druh);
        if (unit == units_.end())
            return;
        const Watched& accounts = unit->second;
        const int interim = payment.typ.endsWith('P') ? accounts.interimReceipts : accounts.interimPayments;
        if (line.ucet == accounts.own)
            payment.castkau += line.md - line.dal;
        else if (line.ucet == interim && (book_ == Book::Bank || payment.stara))
            payment.castkas += line.md - line.dal;
    }

    Book book_;
    std::map<QString, Watched> units_;
    // Kept apart from `units_` because a stray line is recognised by its account number alone.
    std::set<int> ownAccounts_;
    QSet<QString> headers_;
    PaymentIndex index_;
    std::vector<PostingMismatch> rows_;
};

void loadPayments(Books& books, Book book, Check& check)
{
    for (const Holding& holding : holdingsOf(books, book))
        check.watch(holding.code, {holding.account, holding.receiptInterim, holding.expenseInterim});
    if (book == Book::Cash) {
        books.pokladna.all().forEach([&](const Pokladna& row) {
            if (row.hlav)
                check.addHeader(row);
            else
                check.add(Payment::of(row), row.zbypor);
        });
    } else {
        books.platby.all().forEach([&](const Platby& row) { check.add(Payment::of(row), row.zbyplr); });
    }
}

} // namespace

std::vector<PostingMismatch> postingMismatches(Books& books, Book book, const Progress& progress)
{
    Check check(book);
    books.station.store.reading(books.folder, [&] {
        loadPayments(books, book, check);
        const qint64 total = books.hlaknif.count();
        qint64 done = 0;
        books.hlaknif.all().forEach([&](const Hlaknif& line) {
            check.count(line);
            progress(++done, total);
        });
    });
    auto rows = check.takeMismatches();
    // The stable sort leaves rows with the same period, account, type and number, such as repeated
    // revaluations, in the order they had. Cash rows stay as loaded, with the stray ones after
    // them.
    if (book == Book::Bank)
        std::ranges::stable_sort(rows, [](const PostingMismatch& a, const PostingMismatch& b) {
            if (a.obdobi != b.obdobi)
                return a.obdobi < b.obdobi;
            if (const int accounts = czechCompare(a.druh, b.druh); accounts != 0)
                return accounts < 0;
            if (const int types = czechCompare(a.typ, b.typ); types != 0)
                return types < 0;
            return a.cislo < b.cislo;
        });
    return rows;
}

} // namespace obrix::posting
