/*
 * Words the refusals for a table that cannot be opened, locked or emptied, and returns each one
 * without throwing it, which is left to the caller.
 */
#include "framework/store/engine/refusals.h"

namespace obrix::inline store::engine {
namespace {

// `text` comes without its closing full stop, which is added here with the advice to wait.
Refusal inUse(const QString& text)
{
    return Refusal(text + ".#Pravděpodobně s ním pracuje jiný uživatel. Zkuste za chvíli.");
}

} // namespace

Refusal cannotOpen(const QString& table)
{
    return Refusal("ZQ.USE: Nepodařilo se otevřít soubor  " + table + "\nZkuste to za chvíli.", Refusal::Style::Stop,
                   "Upozornění");
}

// Unlike cannotOpen(), this advises restoring the data from a backup rather than trying again.
Refusal cannotOpenDamaged(const QString& table, const Error& damage)
{
    return Refusal("ZQ.USE: Nepodařilo se otevřít soubor  " + table + "\n" + damage.text() +
                       "\nObnovte data ze zálohy.",
                   Refusal::Style::Stop, "Upozornění");
}

Refusal cannotLockRecord(const QString& table)
{
    return inUse("Nemohl jsem uzamknout záznam v souboru " + table);
}

Refusal cannotLockHeader(const QString& table)
{
    return inUse("Nemohl jsem uzamknout hlavičku souboru " + table);
}

Refusal cannotLockTable(const QString& table)
{
    return inUse("ZQ.FLOCK: Soubor " + table + " se nepodařilo uzamknout");
}

Refusal cannotZap(const QString& table)
{
    return Refusal("ZQ.ZAP: Soubor " + table + " nemohu vymazat ! ");
}

} // namespace obrix::inline store::engine
