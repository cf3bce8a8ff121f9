/*
 * Posts what is left of cash and bank payments to interim accounts, and sets the periods and locks
 * that close a book. moveRemainders gathers the payments, finds the interim account of each, and
 * only then posts them one by one through moveRemainder. All of it is one transaction, and an
 * account missing for one payment refuses the closing before any is posted. The period setters,
 * lockLines and lockRegisters are separate steps that the caller combines.
 */
#include "posting/rules/closing.h"

#include "masterdata/rules/accounts.h"
#include "posting/rules/journal_writer.h"

namespace obrix::posting {

namespace {

template <class Row>
Where<Row> among(Column<Row, QString> code, const ClosedCodes& codes)
{
    return codes ? oneOf(code, {codes->begin(), codes->end()}) : Where<Row>();
}

/// Items that the user has marked "Z" can have interim accounts of their own; 0 for any other.
int markedInterim(const Dod& company, const Platby& item)
{
    // A result of 0 sends interimOf to the account of the desk or bank. That also happens to a
    // marked item whose company setting is 0.
    if (!company.platby_z || item.saldo != "Z")
        return 0;
    return item.caspl > 0 ? company.platby_zp : company.platby_zv;
}

/// The account that takes the payment's remainder. One that the chart lacks would leave the remainder on account 0 or
/// on a number nobody can see, so the closing refuses it before it posts anything, naming where it is set: the
/// company's settings for an item marked "Z", else the desk or the bank account.
int interimOf(Books& books, const Payment& payment, int marked)
{
    const int interim = marked != 0 ? marked : accountsOf(books, payment).interim;
    if (masterdata::findAccount(books, interim))
        return interim;
    if (marked != 0)
        throw Refusal("Účet " + masterdata::accountText(books.station, marked) + " pro " +
                          (payment.isReceipt ? "přijaté" : "odeslané") +
                          " platby označené \"Z\" z informací o firmě není v účtové osnově.",
                      Refusal::Style::Stop);
    throw Refusal((payment.book == Book::Cash ? "U pokladny " : "U banky ") + payment.code.trimmed() +
                      " chybí účet neidentifikovaných plateb " + (payment.isReceipt ? "příjmů." : "výdajů."),
                  Refusal::Style::Stop);
}

} // namespace

// `payment` is a copy: its new state reaches the books only through storeState at the end.
void moveRemainder(Books& books, Payment payment, int interim, const PostingLocks& locks, AfterMove after)
{
    // A payment is journalled by a closing once: after that its remainder lies on the interim account already.
    if (!payment.state.passedClosing) {
        // The same amount goes to both sides, so the posting balances. A payment out with a
        // remainder of -300 is posted as 300 on its own side and 300 on the opposite one.
        const Decimal amount = payment.isReceipt ? payment.state.remainder : -payment.state.remainder;
        postingOf(books, payment)
            .add(payment.period, sideOf(payment), {payment.state.account, payment.centre}, amount)
            .add(payment.period, opposite(sideOf(payment)), {interim, payment.centre}, amount)
            .commit(locks);
        // The account may change only after the posting, which still needs the old one. From here
        // on a later posting starts from the interim account.
        payment.state.passedClosing = true;
        payment.state.account = interim;
    }
    // This also runs for a payment that passed a closing earlier, so an export can settle it
    // without journalling it twice.
    if (after == AfterMove::Posted) {
        payment.state.isPosted = true;
        payment.state.remainder = Decimal();
        payment.state.currencyRemainder = Decimal();
    }
    storeState(books, payment);
}

bool hasUnsplitDocument(Books& books, const ClosedCodes& desks)
{
    return books.pokladna.where(Pokladna::Hlav && !Pokladna::Zrupo && among(Pokladna::Oznpo, desks)).exists();
}

void moveRemainders(Books& books, Book book, Period month, const ClosedCodes& codes, const PostingLocks& locks,
                    const std::function<void(const Payment&)>& onPayment)
{
    books.transaction([&] {
        // The number beside a payment is first its marked account or 0, and the next loop replaces
        // it with the account to use. For an invoice book the list stays empty and nothing is
        // posted.
        std::vector<std::pair<Payment, int>> moves;
        if (book == Book::Cash) {
            // Earlier months are included, so a payment left open before `month` is moved as well.
            const auto open = !Pokladna::Zrupo && !Pokladna::Stapo && Pokladna::Obdpo <= month;
            for (const Pokladna& document : books.pokladna.where(open && among(Pokladna::Oznpo, codes)).rows())
                moves.emplace_back(Payment::of(document), 0);
        } else if (book == Book::Bank) {
            const Dod company = books.dod.row();
            const auto open = !Platby::Zrupl && !Platby::Stapl && Platby::Obdpl <= month;
            for (const Platby& item : books.platby.where(open && among(Platby::Banpl, codes)).rows())
                moves.emplace_back(Payment::of(item), markedInterim(company, item));
        }
        for (auto& [payment, interim] : moves)
            interim = interimOf(books, payment, interim);
        for (const auto& [payment, interim] : moves) {
            if (onPayment)
                onPayment(payment);
            moveRemainder(books, payment, interim, locks);
        }
    });
}

void lockLines(Books& books, const Where<Hlaknif>& lines)
{
    books.hlaknif.where(lines && !Hlaknif::Zamk).edit([](Hlaknif& line) { line.zamk = true; });
}

void setOpenPeriod(Books& books, Book book, Period period)
{
    books.dod.edit([&](Dod& company) {
        company.*openPeriodOf(book).member = period;
        // Has to follow the assignment, as it reads all four periods. If the books stand at
        // 2012/03, 2012/04, 2012/04 and 2012/05 and the first moves to 2012/05, the lowest becomes
        // 2012/04.
        company.dobd = lowestPeriod(company);
    });
}

void raiseLockedPeriod(Books& books, Book book, Period month)
{
    books.dod.edit([&](Dod& company) {
        Period& locked = company.*lockedPeriodOf(book).member;
        // With 2012/05 recorded, a call for 2012/03 leaves 2012/05.
        locked = std::max(locked, month);
    });
}

std::vector<Lock> lockRegisters(Books& books, Book book, const ClosedCodes& codes)
{
    std::vector<Lock> locks;
    const auto lockAll = [&](const auto& query) {
        AnyTable table = query.table();
        for (const RecordNumber recno : query.recordNumbers())
            locks.push_back(table.lockRecord(recno));
    };
    // The company record comes first for every book, so closings of different books meet here
    // before they take any register.
    lockAll(books.dod.all());
    if (book == Book::Cash)
        lockAll(books.pokl.where(among(Pokl::Drupo, codes)));
    else if (book == Book::Bank)
        lockAll(books.uctyb.where(among(Uctyb::Druuc, codes)));
    else
        lockAll(books.drufakt.where(Drufakt::Smefa == letterOf(book) && among(Drufakt::Drufa, codes)));
    return locks;
}

} // namespace obrix::posting
