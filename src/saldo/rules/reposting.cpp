/*
 * Moves the open remainder of unsettled invoices from one saldo account to another. repostable()
 * gives the condition that selects them; repostInvoice() takes one invoice at a time and holds its
 * lock from the check to the end of the transaction, so that the two lines and the new account
 * stand or fall together.
 */
#include "saldo/rules/reposting.h"

#include "posting/rules/allocation.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/periods.h"

namespace obrix::saldo {

using posting::Side;

Where<Faktury> repostable(const RepostingConditions& conditions)
{
    return !Faktury::Zrufa && Faktury::Anufa == conditions.from && Faktury::Datfa >= conditions.firstDue &&
           Faktury::Datfa <= conditions.lastDue;
}

void checkNewAccount(Books& books, int account)
{
    if (const auto fault = posting::checkAllocation(books, {account});
        fault && fault->part == posting::AllocationFault::Part::Account)
        throw Refusal(fault->message);
}

void repostInvoice(Books& books, const Faktury& invoice, int account, const posting::PostingLocks& locks)
{
    Faktury row = invoice;
    const Lock held = books.faktury.lock(row);
    if (row.deleted || row.id != invoice.id || row.zrufa || row.anufa != invoice.anufa)
        throw Refusal("Fakturu mezitím změnil jiný uživatel. Nic nebylo zaúčtováno.");

    const Period period = std::max(row.obdfa, posting::openPeriod(books, row.smefa, row.drufa));
    const bool isSupplier = posting::bookOfSide(row.smefa) == posting::Book::Suppliers;
    // A customer invoice with 1000 left, moved from 31100 to 31110, gives 31100 DAL 1000 and 31110
    // MD 1000; for a supplier's the sides are swapped.
    const Side oldSide = isSupplier ? Side::Md : Side::Dal;
    books.transaction([&] {
        // The chart as it stands where no other station can change it before the lines are written.
        checkNewAccount(books, account);
        posting::uctfakts(books, row)
            .add(period, oldSide, {row.anufa, row.strfa}, row.zbyfa)
            .add(period, posting::opposite(oldSide), {account, row.strfa}, row.zbyfa)
            .commit(locks);
        // Comes after the lines, which take the old account from `row`.
        books.faktury.edit(row, [&](Faktury& stored) { stored.anufa = account; });
    });
}

} // namespace obrix::saldo
