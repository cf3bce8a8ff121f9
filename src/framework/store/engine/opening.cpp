/*
 * Opens a table from a list of folders on first use and guards the changes made to it. opened()
 * runs open() until it succeeds once, then returns the same table. write() goes through opened()
 * and sees to it that a transaction surrounds the change; renumber() builds on write() and adds an
 * exclusive lock.
 */
#include "framework/store/engine/opening.h"

#include "framework/store/engine/refusals.h"

namespace obrix::inline store {

using namespace engine;

StoredTable* AnyTable::Opening::find() const
{
    // The order of the folders decides: the first that has the table hides those after it.
    for (const QString& folder : folders)
        if (StoredTable& candidate = session.table(session.folder(folder), name); candidate.exists())
            return &candidate;
    return nullptr;
}

StoredTable& AnyTable::Opening::opened()
{
    if (table)
        return *table;
    try {
        open();
    } catch (const Error& error) {
        // A copy, because the hook may replace itself while it runs.
        if (const auto tell = openingFailed)
            tell(loggedText(error));
        // Damage gets a refusal of its own that carries the error; for other failures the details
        // go only to the hook.
        if (dynamic_cast<const DamagedDatabase*>(&error))
            throw cannotOpenDamaged(name, error);
        throw cannotOpen(name);
    }
    return *table;
}

void AnyTable::Opening::open()
{
    StoredTable* found = find();
    if (!found)
        throw Error("Tabulka " + name + " nebyla nalezena (" + folders.join("; ") + ").");
    Lock lock = access == Access::Exclusive ? found->locks().openExclusively() : found->locks().open();
    if (!lock)
        throw FileError(found->folder().databasePath(), "tabulku " + name + " používá jiná stanice.");

    found->forget();
    // Called for its effect alone, in a transaction, and skipped where the table may not be
    // written.
    if (found->liesInDbf() && access != Access::ReadOnly && found->folder().isWritable())
        session.transaction.run([&] { found->writingPlace(); });
    // Set last: if anything above throws, the lock is released, the table stays null and the next
    // opened() tries again.
    hold = std::move(lock);
    table = found;
}

void AnyTable::Opening::write(const std::function<void(const Place&)>& change)
{
    opened();
    if (access == Access::ReadOnly)
        throw FileError(table->folder().databasePath(), "tabulka " + name + " je otevřena jen pro čtení.");
    // Within an open transaction the change shares its fate; otherwise it gets one to itself.
    if (session.transaction.isOpen())
        change(table->writingPlace());
    else
        session.transaction.run([&] { change(table->writingPlace()); });
}

void AnyTable::Opening::renumber(Refusal (*refusal)(const QString&), const std::function<void(const Place&)>& change)
{
    write([&](const Place& place) {
        Lock alone = table->locks().openExclusively();
        if (!alone)
            throw refusal(name);
        // write() has a transaction open by now, which keeps the lock until its end, beyond this
        // function's return.
        session.transaction.holdToEnd(std::move(alone));
        session.transaction.run([&] { change(place); });
    });
}

void AnyTable::Opening::checkRecord(RecordNumber recno) const
{
    // Numbers start at 1, so zero and below are reported as missing before any lock is asked for.
    // The table must be open already, as it is used here without opened().
    if (recno <= 0)
        missingRecord(recno);
    if (!table->locks().mayWrite(recno))
        throw cannotLockRecord(name);
}

void AnyTable::Opening::missingRecord(RecordNumber recno) const
{
    throw Error("Tabulka " + name + " nemá záznam číslo " + QString::number(recno) + ".");
}

} // namespace obrix::inline store
