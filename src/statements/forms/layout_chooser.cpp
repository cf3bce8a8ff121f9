/*
 * Runs the form in which one of the company's layouts is chosen, named and, if wanted, reset, and
 * then opens the chosen one for editing. The companyLayouts array drives all of it: its order
 * gives the choices, the rows of the form and the index that leads from a choice back to a layout.
 * A reset opens its table only for its own duration, and the editor's table is opened after the
 * form has closed, so the two exclusive openings do not overlap.
 */
#include "statements/forms/layout_chooser.h"

#include "framework/ui/forms.h"
#include "statements/forms/layout_editor.h"
#include "statements/rules/layout_reset.h"

namespace obrix::statements {

using namespace ui;
using enum StatementLayout;

namespace {

// The option serves both as the caption of the choice and as the label of the row. The
// defaultTitle heads the editor while the company has given the layout no title.
struct CompanyLayout {
    Statement statement;
    StatementLayout layout;
    const char* option;
    const char* defaultTitle;
};

constexpr CompanyLayout companyLayouts[] = {
    {Statement::Income, CompanyA, "Výsledovka - A", "Nastavení VÝSLEDOVKY - A nastavitelná"},
    {Statement::Income, CompanyB, "Výsledovka - B", "Nastavení VÝSLEDOVKY - B nastavitelná"},
    {Statement::BalanceSheet, CompanyA, "Rozvaha - A", "Nastavení ROZVAHY - A nastavitelná"},
    {Statement::BalanceSheet, CompanyB, "Rozvaha - B", "Nastavení ROZVAHY - B nastavitelná"},
    {Statement::CashFlow, CompanyA, "Cash Flow - A", "Nastavení CASH FLOW - A nastavitelné"},
    {Statement::CashFlow, CompanyB, "Cash Flow - B", "Nastavení CASH FLOW - B nastavitelné"},
};

// The request is taken by value: the answers below fill this copy, and the one kept by the button
// stays as it was for the next press.
void askAndReset(Books& books, Reset reset)
{
    // Indexed by the value of Statement, so the texts must keep the order income statement,
    // balance sheet, cash flow.
    constexpr const char* questions[] = {"Provést základní nastavení výsledovky ?",
                                         "Provést základní nastavení rozvahy ?",
                                         "Provést základní nastavení CASH FLOW ?"};
    if (!jistota(books, questions[static_cast<int>(reset.statement)]))
        return;
    {
        // Opened inside a block of its own, so that the table object is gone before the closing
        // message waits for the user.
        Table<Vykazy> layout = openCompanyLayout(books, reset.statement, reset.target, Access::Exclusive);
        books.open(books.anucty);
        reset.rows = books.zq.jistota("Nastavit TISKOPIS výkazu ?", true);
        reset.accounts = books.zq.jistota("Nastavit ANALYTICKÉ ÚČTY k výkazu ?", true);
        notice(books, "Moment, prosím...");
        resetLayout(books, layout, reset);
        books.zq.clearWait();
    }
    oznam(books, "Výkaz byl nastaven na výchozí hodnoty");
}

/// The title, the page of the liabilities and the reset buttons of one layout. Only the chosen layout's buttons can be
/// pressed, so every row's share one pair of keys.
void addLayoutRow(Books& books, Form& form, Dodn& texts, const CompanyLayout& own, const Predicate& isChosen)
{
    const auto reset = [&](const QString& text, StatementLayout model) {
        const Reset request{own.statement, own.layout, model};
        // The request is copied into the handler because it is a local that ends before the button
        // can be pressed.
        return button(text, [&books, request] { askAndReset(books, request); }).tabStop(false).enabledIf(isChosen);
    };
    // Only a balance sheet has a page for the liabilities. The others put an empty item there,
    // which keeps the reset buttons under their heading.
    const Item page = own.statement == Statement::BalanceSheet
                          ? Item(number(own.layout == CompanyA ? texts.dpasa : texts.dpasb).enabledIf(isChosen))
                          : Item("");
    // The cash flow can be reset only to the full model, while the other two statements offer a
    // full and an abridged one.
    const Item resets =
        own.statement == Statement::CashFlow
            ? Item(reset("nastavit", Full))
            : Item(block([full = reset("P", Full).tip("V plném rozsahu").key(Qt::ALT | Qt::Key_P),
                          abridged = reset("Z", Abridged).tip("Ve zkrác. rozsahu").key(Qt::ALT | Qt::Key_Z)](
                             Form& cell) { cell.row(full, abridged); }));
    form.row(own.option, text(texts.*titleField(own.statement, own.layout)).enabledIf(isChosen), page, resets);
}

/// The chooser. Gives the layout to edit, or null.
const CompanyLayout* pvykaz1(Books& books)
{
    Dodn texts = books.dodn.edit([](Dodn&) {});
    int qqvykaz = 1;
    // Choices count from 1, the array from 0: choice 3 gives companyLayouts[2], the balance
    // sheet's layout A.
    const auto chosen = [&] { return &companyLayouts[qqvykaz - 1]; };
    Choices choices;
    for (const CompanyLayout& layout : companyLayouts)
        choices.emplace_back(layout.option);

    Form form(books, "Nastavení výkazů");
    form.translated();
    form.writeThrough(books.dodn, texts);
    form.beside([&] {
        form.group("Typ výkazu:", [&] { form.row(options(qqvykaz, choices).across(false)); });
        form.table([&] {
            form.row("", "Název sestavy:", "Pasíva od str.:", "Základní nastavení:");
            // Addresses are compared, so just one row is enabled at a time. The captured reference
            // outlives the loop because it names an element of the constant array, not a copy.
            for (const CompanyLayout& layout : companyLayouts)
                addLayoutRow(books, form, texts, layout, [chosen, &layout] { return chosen() == &layout; });
        });
    });
    form.buttons(okButton("nastav"), closeButton());
    return form.run() ? chosen() : nullptr;
}

} // namespace

void showCompanyLayouts(Books& books)
{
    const CompanyLayout* chosen = pvykaz1(books);
    if (!chosen)
        return;
    Table<Vykazy> layout = openCompanyLayout(books, chosen->statement, chosen->layout, Access::Exclusive);
    // Read from the table, since the form's own copy of the row ended with pvykaz1. An empty title
    // gives way to the default one.
    const QString title = books.dodn.row().*titleField(chosen->statement, chosen->layout);
    vykazy(books, layout, title.isEmpty() ? chosen->defaultTitle : title);
    layout.pack();
}

} // namespace obrix::statements
