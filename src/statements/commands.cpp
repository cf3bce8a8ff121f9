/*
 * Registers handlers under the command names. The three statement commands prepare the books, open
 * the same tables and pass their statement to showStatement. The layout commands open fewer tables
 * and go on to showCompanyLayouts.
 */
#include "statements/commands.h"

#include "statements/forms/layout_chooser.h"
#include "statements/forms/statement_forms.h"

namespace obrix::statements {

namespace {

void printStatement(Books& books, Statement statement)
{
    prginit(books, 'U', 'K');
    books.open(books.dod, books.dodn, books.anucty, books.kniha, books.hlaknif, books.str);
    showStatement(books, statement);
}

/// Keeps the company's own layouts of the statements.
void pvykazy(Books& books)
{
    prginit(books, 'C', 'U');
    books.open(books.dodn, books.dod);
    showCompanyLayouts(books);
}

} // namespace

void addCommands(Commands& commands)
{
    commands["vysled"] = [](Books& books) { printStatement(books, Statement::Income); };
    commands["rozvah"] = [](Books& books) { printStatement(books, Statement::BalanceSheet); };
    commands["cflow"] = [](Books& books) { printStatement(books, Statement::CashFlow); };
    // The inner assignment runs first, so both names lead to the same handler.
    commands["pvykazy"] = commands["pvysl"] = pvykazy;
}

} // namespace obrix::statements
