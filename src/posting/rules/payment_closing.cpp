/*
 * Closes a month of the cash or bank book and moves the desks or accounts on to the next one.
 * `closePayments` takes its locks, then in one transaction checks the month, moves the remainders
 * and only then advances the periods and locks journal lines, either for the whole book or for the
 * given codes. `closeEntryPeriods` is the lighter step: it changes just the month for new
 * documents and leaves accounting periods and journal lines alone.
 */
#include "posting/rules/payment_closing.h"

#include "posting/rules/closing_units.h"
#include "posting/rules/periods.h"

namespace obrix::posting {

namespace {

void closeAll(Books& books, Book book, Period month)
{
    const Period next = month.next();
    if (book == Book::Cash)
        books.pokl.where(Pokl::Obdjp <= month).edit([&](Pokl& desk) { desk.obdjp = next; });
    else
        books.uctyb.all().edit([&](Uctyb& bank) { bank.obdjb = next; });
    lockLines(books, linesOf(book) && Hlaknif::Obdobi <= month);
    setOpenPeriod(books, book, next);
}

/// A desk or an account that has been moved past the month since the user ticked it keeps its period.
void advance(Books& books, Book book, const QString& code, Period month)
{
    const Period next = month.next();
    if (book == Book::Bank)
        return books.uctyb.where(Uctyb::Druuc == code && Uctyb::Obdjb <= month).edit([&](Uctyb& bank) {
            bank.obdjb = next;
        });
    const bool entryRunsAhead = books.dod.row().dpokl_por;
    books.pokl.where(Pokl::Drupo == code && Pokl::Obdjp <= month).edit([&](Pokl& desk) {
        desk.obdjp = next;
        // Where entry runs ahead, a desk that already takes documents of May keeps May when March
        // is closed; otherwise entry follows the accounting period to April.
        desk.obdjp_por = entryRunsAhead ? std::max(desk.obdjp_por, next) : next;
    });
}

void closeSome(Books& books, Book book, Period month, const QStringList& codes)
{
    for (const QString& code : codes)
        advance(books, book, code, month);

    // Comes after the advances, since the periods read here must be the new ones. With desks left
    // at April and May, the book stands at April, but the lines of each desk are locked up to its
    // own period.
    std::optional<Period> lowest;
    for (const ClosingUnit& unit : closingUnits(books, book, month)) {
        const Period open = accountingPeriod(books, book, unit.code);
        lockLines(books, linesOf(book) && Hlaknif::Ddruh == unit.code && Hlaknif::Obdobi < open);
        lowest = std::min(open, lowest.value_or(open));
    }
    // Without any units the book stays at `month`.
    setOpenPeriod(books, book, lowest.value_or(month));
    if (book == Book::Cash)
        books.dod.edit([](Dod& company) { company.dobdp_por = company.dobdp; });
}

} // namespace

void requireSplitDocuments(Books& books, const ClosedCodes& desks)
{
    if (hasUnsplitDocument(books, desks))
        throw Refusal("Nejprve rozepište souhrnné doklady.", Refusal::Style::Stop);
}

void closePayments(Books& books, Book book, Period month, const ClosedCodes& codes,
                   const std::function<void(const Payment&)>& onPayment)
{
    const PostingLocks locks = zamkni_hkf(books, letterOf(book));
    const std::vector<Lock> registers = lockRegisters(books, book, codes);
    books.transaction([&] {
        // The month was chosen before the locks were held, so it is compared again here; otherwise
        // a second closing could run on a month already ended.
        if (openPeriodOf(book)(books.dod.row()) != month)
            throw Refusal("Období mezitím uzavřel jiný uživatel.");
        if (book == Book::Cash)
            requireSplitDocuments(books, codes);
        // Has to come before the periods move: after that `accountingPeriod` can already give the
        // next month, and the lines of this one are locked.
        moveRemainders(books, book, month, codes, locks, onPayment);
        if (codes)
            closeSome(books, book, month, *codes);
        else
            closeAll(books, book, month);
        raiseLockedPeriod(books, book, month);
    });
}

// A code named twice still moves only one month, since the new entry period is counted from the
// accounting period, which stays.
QStringList closeEntryPeriods(Books& books, Book book, const QStringList& codes)
{
    return books.transaction([&] {
        QStringList unknown;
        for (const QString& code : codes) {
            const auto move = [&](const auto& units) {
                if (!units.exists())
                    return unknown.append(code);
                // An entry period moved on since the user ticked it stays: it runs at most a month ahead, and is
                // never set back.
                const Period accounting = accountingPeriod(books, book, code);
                if (entryPeriod(books, book, code) == accounting)
                    units.edit([&](auto& unit) { unit.holding().entryPeriod = accounting.next(); });
            };
            if (book == Book::Cash)
                move(books.pokl.where(Pokl::Drupo == code));
            else
                move(books.uctyb.where(Uctyb::Druuc == code));
        }
        return unknown;
    });
}

} // namespace obrix::posting
