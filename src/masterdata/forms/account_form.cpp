/*
 * Shows and edits one analytic account on a form with three pages: the statutory statements, the
 * company's own income statements and balance sheets, and its own cash flows. The boxes are bound
 * by reference to the fields of the caller's account, and the form writes changes through to the
 * table. Double-clicking a row number on the statutory page opens the layout of that statement,
 * and the row chosen there goes into the field and into a memory shared with the caller.
 */
#include "masterdata/forms/account_form.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/pickers.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/statement_hints.h"

namespace obrix::masterdata {

using namespace ui;

namespace {

using Layout = std::vector<Vykazy>;

/// A box that takes one of the letters, or none.
Box letterBox(QString& letter, const QString& letters)
{
    // The letter is held by reference and the permitted letters by copy, since the hook runs long
    // after this function has returned. An empty letter passes, because a string contains the
    // empty string. For "MD" the message lists "M, D".
    return text(letter).onChange([&letter, letters] {
        if (!letters.contains(letter))
            throw Refusal("Zadejte " + letters.split("", Qt::SkipEmptyParts).join(", ") + " nebo mezeru.",
                          Refusal::Style::Passing);
    });
}

Box sideBox(QString& side)
{
    return letterBox(side, "MD").upper();
}

/// The state of a row of the statutory cash flow: its balance at the beginning or the end of the period, or the
/// change within it.
Box stateBox(QString& state)
{
    return letterBox(state, "PKR").upper();
}

/// The company's own cash flows take a beginning or an end balance; a blank state is the change.
Box companyStateBox(QString& state)
{
    return letterBox(state, "PK").upper();
}

/// The account's own rows in one form of the statutory balance sheet.
struct OwnBalanceRows {
    // The members are filled by position in statutoryPage, so their order must match the lists
    // there: for the full form r1, r1r, r1z, k1r, k1z, r1alt and r1ra.
    bool& inForce;
    int& row;
    QString& side;
    int& correctionRow;
    QString& correctionSide;
    bool& byBalance;
    int& creditRow;
};

// Keeps references to the books, the account and the picked rows, so all three must outlive it.
class AccountForm {
public:
    AccountForm(Books& books, Anucty& account, PickedRows& picked) : books_(books), account_(account), picked_(picked)
    {}

    void run()
    {
        form_.translated();
        form_.writeThrough(books_.anucty, account_);
        form_.row("Analytický účet:", number(account_.aucet, accountDigits(books_.station)).zeroFilled().readOnly(),
                  text(account_.anazev), "Deutsch:", text(account_.anazevn));
        form_.row("Číslo účtu pro nadřízenou složku:", number(account_.aucetn, 7), "English:", text(account_.anazeva));
        form_.page("V plném a zkrác. rozsahu", [this] { statutoryPage(); });
        form_.page("Výsledovka a rozvaha A/B nast.", [this] { companyStatementsPage(); });
        form_.page("CFLOW A/B nast.", [this] { companyCashFlowPage(); });
        form_.buttons(closeButton());
        form_.run();
    }

private:
    void statutoryPage()
    {
        using enum StatementLayout;
        Anucty& a = account_;
        form_.row("Speciální nastavení účtu, pokud nevyhovuje nastavení podle synt.účtů v programu.");
        form_.row(label("Je aktivní, pouze pokud je zatrženo.", TextStyle::Hint),
                  label("Dvojklikem na čísle řádku se rozbalí výkaz pro výběr řádku.", TextStyle::Hint));
        form_.table([&] {
            form_.row("", "Řádek  M/D", "KOREKCE");
            incomeRow("Výsledovka v plném rozsahu:", Full, a.v1, a.v1r, a.v1z);
            incomeRow("Výsledovka ve zkráceném rozsahu:", Abridged, a.v2, a.v2r, a.v2z);
            balanceRow("Rozvaha v plném rozsahu:", Full, {a.r1, a.r1r, a.r1z, a.k1r, a.k1z, a.r1alt, a.r1ra});
            balanceRow("Rozvaha ve zkráceném rozsahu:", Abridged, {a.r2, a.r2r, a.r2z, a.k2r, a.k2z, a.r2alt, a.r2ra});
        });
        form_.row(gap(), label("(Přechozí řádek je pro zůstatek na MD,", TextStyle::Hint),
                  label("tento pro zůstatek na straně DAL).", TextStyle::Hint));
        form_.table([&] {
            // The hints depend on the synthetic account. The second row has no check box of its
            // own: both are switched by the one for cf.
            const auto [first, second] = cashFlowHints(synthetic());
            cashFlowRow(check(a.cf, "Cash Flow:"), "1.řádek:", first, a.cf1r, a.cf1z, a.cf1s, a.cf1m);
            cashFlowRow("", "2. řádek:", second, a.cf2r, a.cf2z, a.cf2s, a.cf2m);
        });
    }

    void incomeRow(const QString& title, StatementLayout layout, bool& inForce, int& row, QString& side)
    {
        // Picking a row also sets the side to the usual one for the synthetic account. If the user
        // leaves the layout without choosing, both fields keep their values.
        const auto pick = [this, layout, &row, &side] {
            if (pickRow(row, statutoryIncomeStatement(layout)))
                side = letterOf(defaultIncomeSign(synthetic()));
        };
        form_.row(
            check(inForce, title),
            rowAndSide(row, side, incomeHint(synthetic(), layout), pick).enabledIf([&inForce] { return inForce; }));
    }

    void balanceRow(const QString& title, StatementLayout layout, OwnBalanceRows own)
    {
        // The address of the layout serves as the key in picked_, so the same object has to be
        // meant each time.
        const Layout* rows = &statutoryBalanceSheet(layout);
        const auto inForce = [own] { return own.inForce; };
        // The struct is copied into the hooks, but its members are references, so the copies still
        // reach the account's fields after this method has returned.
        const auto pickGross = [=, this] { pickRow(own.row, *rows); };
        // The search for a correction row starts at the row last picked from the same layout. The
        // value is read at the double click, not when the form is built; after row 20 was picked
        // as gross, it starts at 20, and with nothing picked the map yields 0.
        const auto pickCorrection = [=, this] { pickRow(own.correctionRow, *rows, picked_[rows]); };
        const auto pickCredit = [=, this] { pickRow(own.creditRow, *rows); };
        const auto [gross, correction] = balanceHints(synthetic(), layout);
        form_.row(check(own.inForce, title), rowAndSide(own.row, own.side, gross, pickGross).enabledIf(inForce),
                  rowAndSide(own.correctionRow, own.correctionSide, correction, pickCorrection).enabledIf(inForce),
                  check(own.byBalance, "Podle zůstatků spár.znaků:"),
                  number(own.creditRow).onDoubleClick(pickCredit).enabledIf(inForce));
    }

    void cashFlowRow(const Item& lead, const QString& title, const QString& hint, int& row, QString& side,
                     QString& state, bool& minus)
    {
        const auto inForce = [this] { return account_.cf; };
        // Unlike in the income rows, a pick here leaves side and state alone; they are entered by
        // hand.
        const auto pick = [this, &row] { pickRow(row, statutoryCashFlow()); };
        form_.row(lead, title, number(row).tip(hint).onDoubleClick(pick).enabledIf(inForce),
                  sideBox(side).tip("M (má dádi - dal) nebo D (dal - má dáti)").enabledIf(inForce),
                  stateBox(state).tip("Stav: P=počátek, K=konec, R=rozdíl změna v období)").enabledIf(inForce),
                  check(minus, "mínus").enabledIf(inForce));
    }

    void companyStatementsPage()
    {
        Anucty& a = account_;
        form_.group("VÝSLEDOVKY:", [&] {
            form_.row("A", number(a.vysl1), sideBox(a.zvysl1));
            form_.row("B", number(a.vysl2), sideBox(a.zvysl2));
        });
        form_.group("ROZVAHY:", [&] {
            form_.row("A", number(a.rozv1), sideBox(a.zrozv1), "(alt.", number(a.rozv1a), ")",
                      "- Kor.:", number(a.rozv1k), sideBox(a.zrozv1k));
            form_.row("B", number(a.rozv2), sideBox(a.zrozv2), "(alt.", number(a.rozv2a), ")",
                      "- Kor.:", number(a.rozv2k), sideBox(a.zrozv2k));
        });
    }

    void companyCashFlowPage()
    {
        const auto line = [this](const char* layout, const char* title, int& row, QString& side, QString& state,
                                 bool& minus) {
            // Small m and d are letters of their own here, so the side must not go through
            // sideBox, which would turn them into capitals.
            const Part letters =
                block([&side, &state](Form& form) { form.row(letterBox(side, "MDmd"), companyStateBox(state)); });
            // Return flips the check box, so the sign can be set from the keyboard.
            form_.row(layout, caption(title), number(row), letters,
                      check(minus, "mín.").tabStop().onKey(Qt::Key_Return, [&minus] { minus = !minus; }));
        };
        Anucty& a = account_;
        form_.group("CASH FLOW:", [&] {
            form_.table([&] {
                form_.row("", "", "Řádek", "M/D/m/d  P/K/_");
                line("A", "1.ř.", a.cflow1, a.zcflow1, a.scflow1, a.mcflow1);
                line("", "2.ř.", a.cflow1k, a.zcflow1k, a.scflow1k, a.mcflow1k);
                line("B", "1.ř.", a.cflow2, a.zcflow2, a.scflow2, a.mcflow2);
                line("", "2.ř.", a.cflow2k, a.zcflow2k, a.scflow2k, a.mcflow2k);
            });
        });
    }

    // The hint appears on both boxes, but the layout opens from the row number alone.
    static Part rowAndSide(int& row, QString& side, const QString& hint, Hook pick)
    {
        return block([&row, &side, hint, pick](Form& form) {
            form.row(number(row).tip(hint).onDoubleClick(pick), sideBox(side).tip(hint));
        });
    }

    // Returns whether a row was chosen. A choice is stored both in the field and as the last one
    // for this layout; otherwise neither is touched.
    bool pickRow(int& row, const Layout& layout, int from = 0)
    {
        const auto chosen = hl_vykaz(books_, layout, from);
        if (chosen)
            row = picked_[&layout] = chosen->radek;
        return chosen.has_value();
    }

    // Whole-number division cuts off the analytic digits: with cfksu at 100, account 51800 gives
    // 518.
    int synthetic() const { return account_.aucet / books_.station.cfksu; }

    Books& books_;
    Anucty& account_;
    PickedRows& picked_;
    // Built from books_, and so it has to be declared after it: members are initialised in the
    // order of declaration.
    Form form_{books_, "Číselník analytických účtů"};
};

} // namespace

// The form object lasts for this one call, whereas the picked rows live on with the caller and
// serve the next account.
void pauctp(Books& books, Anucty& account, PickedRows& picked)
{
    AccountForm(books, account, picked).run();
}

} // namespace obrix::masterdata
