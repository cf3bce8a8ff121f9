#include "posting/forms/invoice_picker.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "posting/rules/chosen_invoice.h"

namespace obrix::posting {

using namespace ui;

namespace {

/// Which invoices the picker lists.
struct Scope {
    QString side;
    /// Both sides.
    bool qvse = false;
    /// Settled ones too.
    bool quhraz = false;
    bool byName = false;
    QString name;

    Query<Faktury> invoices(Books& books) const
    {
        const auto ofSide = qvse ? books.faktury.all() : books.faktury.where(Faktury::Smefa == side);
        return quhraz ? ofSide : ofSide.where(!Faktury::Zrufa);
    }
};

/// The invoice on which the picker opens. Widens the scope when only a settled one has the symbol.
std::optional<Faktury> locate(Books& books, Scope& scope, qint64 symbol, bool offersSettled)
{
    const auto first = [&] { return scope.invoices(books).where(Faktury::Cisfa == symbol).first(); };
    auto found = first();
    if (!found && offersSettled && symbol != 0) {
        scope.quhraz = true;
        found = first();
        scope.quhraz = found.has_value();
    }
    return found;
}

void addColumns(const Grid<Faktury>& grid)
{
    const auto amount = [](const QString& head, Column<Faktury, Decimal> field) {
        return GridColumn<Faktury>(head, field, "9999 999 999.99").markIf(Faktury::Zrufa);
    };
    // Enter and a double click on the invoice's full amount choose nothing: that cell is for looking only.
    const auto notChosen = [](const Faktury&) {};
    grid.columns({{"DR", Faktury::Drufa},
                  {"Sb. č.", Faktury::Sbofa},
                  {"Var.symb.", Faktury::Cisfa},
                  amount("K úhradě", Faktury::Zbyfa),
                  {"Dodavatel / Odběratel", Faktury::Ad1fa},
                  {"Popis faktury", Faktury::Ad2fa},
                  {"Č.partnera", Faktury::Cfmfa},
                  amount("Částka", Faktury::Casfa).onKey(Qt::Key_Return, notChosen).onDoubleClick(notChosen),
                  {"Bank. účet", Faktury::Uctfa}});
}

} // namespace

std::optional<ChosenInvoice> hlefakt(Books& books, qint64 symbol, const QString& side)
{
    const bool offersSettled = books.dod.row().dzaplfas;
    Scope scope{.side = side == "D" ? "D" : "O", .qvse = side.trimmed().isEmpty()};
    const auto start = locate(books, scope, symbol, offersSettled);
    const Grid grid(scope.invoices(books));
    addColumns(grid);
    if (start)
        grid.goTo(start->recno);

    // Once the invoice that the user sees as current is taken away, the list read again puts its neighbour in its
    // place, at the very key or click that chooses. That neighbour the user has not chosen.
    std::optional<Faktury> seen, lost;
    const auto relist = [&] {
        const RecordNumber current = grid.recno();
        grid.show(scope.invoices(books));
        if (const QString name = scope.name.trimmed(); scope.byName && !name.isEmpty())
            grid.filter([name](const Faktury& invoice) { return invoice.ad1fa.contains(name, Qt::CaseInsensitive); });
        else
            grid.filter({});
        grid.goTo(current);
        // What the user's own choice of the list leaves out is not taken away.
        seen = grid.current();
        lost.reset();
    };
    // What another station has done meanwhile to an invoice of the list: deleted it, or settled it while the list
    // shows only unsettled ones. Nothing when it may still be chosen.
    const auto takenAway = [&](const Faktury& listed) -> const char* {
        const Faktury now = books.faktury.read(listed.recno);
        if (now.deleted || now.id != listed.id)
            return "smazal";
        return now.zrufa && !scope.quhraz ? "uhradil" : nullptr;
    };
    grid.onRowChange([&](Key key) {
        const auto now = grid.current();
        if (key != Key::Other)
            lost.reset();
        else if (seen && (!now || now->recno != seen->recno) && takenAway(*seen))
            lost = seen;
        seen = now;
    });
    std::optional<ChosenInvoice> chosen;
    const Button choose = okButton("vyber", [&] {
        auto invoice = grid.current();
        if (!lost && seen && (!invoice || invoice->recno != seen->recno) && takenAway(*seen))
            lost = seen;
        if (lost) {
            const Faktury gone = *std::exchange(lost, std::nullopt);
            const char* what = takenAway(gone);
            relist();
            throw Refusal("Fakturu " + invoiceName(gone) + " mezitím " + (what ? what : "změnil") + " jiný uživatel.");
        }
        if (!invoice)
            stay();
        Lock lock = books.faktury.lock(*invoice);
        if (invoice->deleted)
            stay();
        // The list was read before the lock: another station may have settled the invoice since.
        if (invoice->zrufa && !scope.quhraz) {
            relist();
            throw Refusal("Fakturu " + invoiceName(*invoice) + " mezitím uhradil jiný uživatel.");
        }
        chosen = {*invoice, std::move(lock)};
    });

    Form form(books, "Přehled neuhrazených faktur");
    form.row(grid.lines(16).onChoose([&] { choose.press(); }));
    form.buttons(check(scope.qvse, scope.side == "D" ? "Zobraz i odb.fakt." : "Zobraz i Dod.fakt.").onChange(relist),
                 check(scope.quhraz, "i uhrazené").visibleIf(offersSettled).onChange(relist),
                 check(scope.byName, "Název:").onChange(relist),
                 text(scope.name, 20).named("Část názvu").onChange(relist), gap(), choose.returnsFocus(),
                 cancelButton());
    form.run();
    return chosen;
}

} // namespace obrix::posting
