/*
 * Closes a month across the four books and locks or unlocks their journal lines. uzaver first
 * takes the posting locks and the register records, then checks again inside the transaction that
 * the month is still the one to close, and passes each book through closeBook. Locking and
 * unlocking by choice work on the same lines and locked periods, but leave the open periods alone.
 */
#include "ledger/rules/period_closing.h"

#include "framework/values/errors.h"
#include "posting/rules/closing.h"
#include "posting/rules/posting_locks.h"

namespace obrix::ledger {

using namespace posting;

namespace {

template <class Row>
void lockEvery(const Query<Row>& records, std::vector<Lock>& locks)
{
    AnyTable table = records.table();
    for (const RecordNumber recno : records.recordNumbers())
        locks.push_back(table.lockRecord(recno));
}

/// The company record, and every desk, bank account and invoice type whose own period the closing of `month` raises.
/// Others stay free, so that a station entering into a desk or an account of a book already past the month does not
/// stop the closing.
std::vector<Lock> lockRegisters(Books& books, Period month)
{
    const Dod company = books.dod.row();
    const Period next = month.next();
    std::vector<Lock> locks;
    lockEvery(books.dod.all(), locks);
    if (closesBook(company, Book::Cash, month))
        lockEvery(books.pokl.where(Pokl::Obdjp < next), locks);
    if (closesBook(company, Book::Bank, month))
        lockEvery(books.uctyb.where(Uctyb::Obdjb < next), locks);
    // Invoice types are locked whether or not their book is open in the month, because closeBook
    // raises their periods in either case. The conditions here must match those of
    // raiseOwnPeriods.
    lockEvery(books.drufakt.where((Drufakt::Smefa == "D" || Drufakt::Smefa == "O") && Drufakt::Obdjf < next), locks);
    return locks;
}

// Only periods below `next` are touched, so a desk, account or type that is already further ahead
// is not set back.
void raiseOwnPeriods(Books& books, Book book, Period next)
{
    if (book == Book::Cash)
        books.pokl.where(Pokl::Obdjp < next).edit([&](Pokl& desk) { desk.obdjp = next; });
    else if (book == Book::Bank)
        books.uctyb.where(Uctyb::Obdjb < next).edit([&](Uctyb& account) { account.obdjb = next; });
    else
        books.drufakt.where(Drufakt::Smefa == letterOf(book) && Drufakt::Obdjf < next).edit([&](Drufakt& type) {
            type.obdjf = next;
        });
}

QString alreadyClosed(Book book)
{
    return book == Book::Suppliers ? "Uzávěrka dodavatelů byla již provedena"
                                   : "Uzávěrka odběratelů byla již provedena";
}

void closeBook(Books& books, Book book, Period month, const PostingLocks& locks, QStringList& notices,
               const std::function<void(const Payment&)>& onPayment)
{
    // This copy is taken before the open period is raised below, and the later closesBook test
    // depends on it: read again, a cash book just closed would no longer count as open in `month`,
    // and its desks would keep their old period.
    const Dod company = books.dod.row();
    const Period next = month.next();
    const bool isPaymentBook = book == Book::Cash || book == Book::Bank;
    if (closesBook(company, book, month)) {
        if (isPaymentBook)
            moveRemainders(books, book, month, {}, locks, onPayment);
        books.dod.edit([&](Dod& row) { row.*openPeriodOf(book).member = next; });
    } else if (!isPaymentBook) {
        notices << alreadyClosed(book);
    }
    if (!isPaymentBook || closesBook(company, book, month))
        raiseOwnPeriods(books, book, next);
    // Done for every book, also one that was already past the month.
    lockLines(books, linesOf(book) && Hlaknif::Obdobi <= month);
    raiseLockedPeriod(books, book, month);
}

} // namespace

Period monthToClose(const Dod& company)
{
    return lowestPeriod(company);
}

bool closesBook(const Dod& company, Book book, Period month)
{
    return openPeriodOf(book)(company) == month;
}

void requireClosable(Books& books, Period month)
{
    // Takes in unposted invoices of earlier months as well, not just those of `month`.
    if (books.faktury.where(!Faktury::Zucfa && Faktury::Obdfa <= month).exists())
        throw Refusal("Ještě nemáte zaúčtované všechny faktury !  Uzávěrka neproběhla. ");
    if (closesBook(books.dod.row(), Book::Cash, month) && hasUnsplitDocument(books))
        throw Refusal("Nejprve rozepište souhrnné doklady.", Refusal::Style::Stop);
}

QStringList uzaver(Books& books, Period month, const std::function<void(const Payment&)>& onPayment)
{
    QStringList notices;
    const PostingLocks locks = zamkni_hkf(books, "PBF");
    // The list is not read again; it holds the record locks until the function returns, after the
    // transaction has ended.
    const std::vector<Lock> registers = lockRegisters(books, month);
    books.transaction([&] {
        if (monthToClose(books.dod.row()) != month)
            throw Refusal("Období mezitím uzavřel jiný uživatel.");
        requireClosable(books, month);
        for (const Book book : allBooks)
            closeBook(books, book, month, locks, notices, onPayment);
        // Worked out only after all books have moved on: with three books open in March and one in
        // April, closing March gives April.
        books.dod.edit([](Dod& company) { company.dobd = lowestPeriod(company); });
    });
    return notices;
}

std::vector<Book> booksOf(LockedBooks choice)
{
    if (choice == LockedBooks::All)
        return {std::begin(allBooks), std::end(allBooks)};
    // The choice counts from 1 and the array from 0, so Cash takes entry 0 and Customers entry 3.
    // The order of LockedBooks must therefore follow that of allBooks.
    return {allBooks[static_cast<int>(choice) - 1]};
}

void unlockFrom(Books& books, LockedBooks choice, Period month)
{
    books.transaction([&] {
        for (const Book book : booksOf(choice)) {
            books.hlaknif.where(linesOf(book) && Hlaknif::Obdobi >= month && !Hlaknif::Export && Hlaknif::Zamk)
                .edit([](Hlaknif& line) { line.zamk = false; });
            // The month before the chosen one becomes the locked period, also when that is later than before: the
            // user opens the book from that month on, and its corrections with it.
            books.dod.edit([&](Dod& company) { company.*lockedPeriodOf(book).member = month.previous(); });
        }
    });
}

bool lockUpTo(Books& books, LockedBooks choice, Period month)
{
    return books.transaction([&] {
        bool changed = false;
        for (const Book book : booksOf(choice)) {
            // A book still open in `month` or earlier is passed over: one open in April can be
            // locked up to March, but not up to April.
            if (openPeriodOf(book)(books.dod.row()) <= month)
                continue;
            lockLines(books, linesOf(book) && Hlaknif::Obdobi <= month);
            raiseLockedPeriod(books, book, month);
            changed = true;
        }
        return changed;
    });
}

} // namespace obrix::ledger
