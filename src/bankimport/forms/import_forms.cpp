/*
 * Holds the dialogs of a statement import in the order the user meets them: choosing the import,
 * choosing the file, giving a missing rate, and reviewing the staged items. The two choosers work
 * on copies and return nothing when the user backs out. The review instead edits the caller's
 * staging in place, so marks, corrections and deletions are already in the list that is handed to
 * the save callback. That callback does the storing; the form itself writes nothing to the bank
 * book.
 */
#include "bankimport/forms/import_forms.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "masterdata/rules/currency.h"

namespace obrix::bankimport {

using namespace ui;

// Choosing a row in the grid confirms the form just as the import button does. The result is empty
// on cancel, and also when no row is current.
std::optional<Nastimp> natpl(Books& books, const std::vector<Nastimp>& imports)
{
    std::vector<Nastimp> rows = imports;
    const Grid grid(rows);
    grid.column("Název importu", Nastimp::Nazev);
    Form form(books, "Výběr importu plateb z banky");
    grid.lines(8).onChoose([&] { form.confirm(); });
    form.row(label("Vyberte druh importu:"));
    form.row(grid);
    form.buttons(okButton("import"), cancelButton("konec"));
    if (!form.run())
        return std::nullopt;
    return grid.current();
}

// The file name comes from the grid's row and the statement number from the field below it, which
// writes straight into `chosen`.
std::optional<ChosenFile> natpls(Books& books, const std::vector<Psoubory>& files)
{
    std::vector<Psoubory> rows = files;
    const Grid grid(rows);
    ChosenFile chosen;
    Form form(books, "Výběr importu plateb z banky");
    grid.column("Název souboru", Psoubory::Cesta).chars(40);
    grid.column("Datum vytvoření", Psoubory::Datum);
    grid.lines(10).onChoose([&] { form.confirm(); });
    form.row(grid);
    form.row("Číslo výpisu (použije se, pokud není v souboru):", number(chosen.statement, 3).range(0, 999));
    form.buttons(okButton("import"), cancelButton("konec"));
    if (!form.run())
        return std::nullopt;
    // With an empty folder the form can be confirmed while no row is current; this ends like a
    // cancel.
    const auto file = grid.current();
    if (!file)
        return std::nullopt;
    chosen.name = file->cesta;
    return chosen;
}

Decimal fmkurs(Books& books, const QString& currency, QDate day, Decimal proposed)
{
    // Rounded to the three decimals the field holds, so the rate returned is the one shown:
    // 24.8006 becomes 24.801.
    Decimal rate = proposed.round(3);
    Form form(books, "Zadejte kurs");
    form.row("Datum:", shown([day] { return day; }));
    form.row("Měna:", shown([currency] { return currency; }));
    // The upper limit is 99999.999, the largest value that fits nine characters with the decimal
    // point.
    form.row("Zadejte kurs pro tento den:", number(rate, 9, 3).range(0, Decimal::fromScaled(99999999, 3)));
    // A rate proposed from an old currency list may be negative, and would turn the sign of every item at it: it is
    // neither confirmed nor kept by closing the window.
    form.buttons(okButton("OK", [&rate] { masterdata::checkRate(rate); }));
    // The result is ignored on purpose of the flow: there is no cancel button, and closing the
    // window keeps the rate as it stands, which is why it is checked once more afterwards.
    form.run();
    masterdata::checkRate(rate);
    return rate;
}

namespace {

// The review window over the staged items. It keeps references to the staging and to both
// callbacks, so these must outlive run().
class Review {
public:
    Review(Books& books, Staging& staging, const std::function<int()>& heldLeft,
           const std::function<void(const std::vector<Platbyd>&)>& save)
        : books_(books), staging_(staging), heldLeft_(heldLeft), save_(save)
    {}

    bool run(int alreadyHeld)
    {
        // Columns can be edited unless marked read-only, which leaves the mark, the description
        // and the symbol to the user; what identifies the payment and its amount stay as they were
        // read.
        grid_.editable().lines(14);
        grid_.column("Vyber", Platbyd::Vyber);
        grid_.column("BA", Platbyd::Banpl).readOnly();
        grid_.column("Výpis", Platbyd::Cvupl).readOnly();
        grid_.column("Datum", Platbyd::Datpl).readOnly();
        // Zero is drawn in red too, as only amounts above zero are black.
        grid_.column("Částka", Platbyd::Caspl).readOnly().grouped().textColour([](const Platbyd& item) {
            return item.caspl > 0 ? QColor(Qt::black) : QColor(Qt::red);
        });
        grid_.column("Měna", Platbyd::Menapl).readOnly();
        // A description is typed until it is done: letters past its width would go on into the symbol beside it.
        grid_.column("Popis", Platbyd::Adrpl).movesOnWhenFull(false);
        grid_.column("Var.symbol", Platbyd::Cispl);
        grid_.column("Účet partnera", Platbyd::Uctpl).readOnly();
        form_.row(grid_);
        form_.buttons(button("opis", [this] { print("r0vbank"); }).tip("Opis nahraného výpisu").returnsFocus(),
                      button("součty", [this] { print("r1vbank"); })
                          .tip("Opis souhrnných obratů po účtech a dnech")
                          .returnsFocus(),
                      iconButton("list-ul", "Vymazání platby, hromadné označení, ...", [this] { menu(); })
                          .key(Qt::Key_F6)
                          .returnsFocus(),
                      gap(), button("uložit", [this] { save(); }).tip("Uložit položky výpisu"),
                      cancelButton("konec", [this] {
                          // Answering no throws a Refusal without text, which breaks off the
                          // closing without showing a message.
                          if (!jistota(books_, "Ukončit bez uložení ?", true))
                              throw Refusal("", Refusal::Style::Silent);
                      }).tip("Konec bez uložení"));
        // Hung on the opening of the form, so that the message comes when the marked rows are
        // already there to be seen.
        if (alreadyHeld > 0)
            form_.onOpen([this, alreadyHeld] {
                oznam(books_,
                      "Nahraných plateb, které už v bance jsou: " + QString::number(alreadyHeld) + ". Jsou označeny.");
            });
        return form_.run();
    }

private:
    // Prints the whole staging, marked items included, with extra columns computed per item:
    // balances from the statement headers for r0vbank, account names and split turnovers for the
    // other layout.
    void print(const QString& layout)
    {
        std::vector<Derived<Platbyd>> joined;
        if (layout == "r0vbank") {
            const auto header = [this](const Platbyd& item) {
                const Pomuct* found = staging_.headerOf(item);
                // An item without a header prints with the default values of an empty one.
                return found ? *found : Pomuct{};
            };
            joined = {{"nazuc", [=](const Platbyd& item) { return header(item).nazuc; }},
                      {"szustuc", [=](const Platbyd& item) { return header(item).szustuc; }},
                      {"nzustuc", [=](const Platbyd& item) { return header(item).nzustuc; }}};
        } else {
            std::map<QString, Uctyb> accounts;
            for (const Uctyb& account : books_.uctyb.rows())
                accounts.emplace(account.druuc, account);
            // The lambda copies the map, because `accounts` ends with this block while `joined` is
            // used after it. An amount of -1200 gives 0 in prijem and 1200 in vydej, so both
            // columns add up as positive sums.
            joined = {{"nazuc",
                       [=](const Platbyd& item) {
                           // An account code missing from the books gives an empty name; at()
                           // alone would throw.
                           return accounts.contains(item.banpl) ? accounts.at(item.banpl).nazuc : QString();
                       }},
                      {"prijem", [](const Platbyd& item) { return item.caspl > 0 ? item.caspl : Decimal(); }},
                      {"vydej", [](const Platbyd& item) { return item.caspl > 0 ? Decimal() : -item.caspl; }}};
        }
        tiskw(books_, layout, Dataset::of(staging_.items, joined));
    }

    void menu()
    {
        if (staging_.items.empty())
            return;
        // After a change of many rows the item that was current stays so, and the first row is when it is gone.
        const auto keepingRow = [this](const std::function<void()>& change) {
            // The change is copied into the returned function, which runs after this parameter has
            // gone.
            return [this, change] {
                // Remembered by staged_row, since positions in the list shift when rows are
                // erased.
                const auto was = grid_.current();
                change();
                if (!was || !grid_.find([&](const Platbyd& item) { return item.staged_row == was->staged_row; }))
                    grid_.first();
            };
        };
        const auto markAll = [keepingRow, this](const std::function<bool(const Platbyd&)>& test) {
            return keepingRow([this, test] {
                // Adds to the marks already set, so marking the negative items and then the
                // positive ones leaves both marked.
                for (Platbyd& item : staging_.items)
                    item.vyber = item.vyber || test(item);
            });
        };
        popup(books_, {{"Vymazat platbu",
                        [this] {
                            const auto item = grid_.current();
                            if (item && jistota(books_, "Vymazat platbu " + item->adrpl.trimmed() + " ?"))
                                grid_.remove();
                        }},
                       {""},
                       {"Vymazat všechny označené", keepingRow([this] {
                            // Items found in the bank book arrive marked, so right after opening
                            // this removes just those, unless the user has changed the marks.
                            if (jistota(books_, "Vymazat všechny označené platby ?"))
                                std::erase_if(staging_.items, [](const Platbyd& item) { return item.vyber; });
                        })},
                       {"Označit všechny záporné", markAll([](const Platbyd& item) { return item.caspl < 0; })},
                       {"Označit všechny kladné", markAll([](const Platbyd& item) { return item.caspl > 0; })},
                       {"Zrušit označení", keepingRow([this] {
                            for (Platbyd& item : staging_.items)
                                item.vyber = false;
                        })}});
    }

    // Asks its questions first and stores last; each no returns with the window still open and the
    // items untouched. An emptied list passes through as well, and the caller recognises it
    // afterwards.
    void save()
    {
        // An item that the bank book holds already would be stored twice; the user who left it marked is asked.
        if (const int left = heldLeft_();
            left > 0 && !warnAndAsk(books_, "Ve výpisu zůstaly označené platby, které už v bance jsou: " +
                                                QString::number(left) + ". Uložit je znovu ?"))
            return;
        // Compares the booking period with the month of the payment: an item dated 2 April 2012
        // and booked in 2012/03 is outside.
        const bool outside = std::ranges::any_of(staging_.items, [](const Platbyd& item) {
            return item.obdpl != Period(item.datpl.year(), item.datpl.month());
        });
        // One such item is enough for two warnings in a row, which take the place of the ordinary
        // question.
        if (outside) {
            if (!warnAndAsk(books_, "Některé platby nepatří do aktuálního období. Uložit ?", true) ||
                !warnAndAsk(books_, "O P R A V D U  uložit platby do aktuálního období ?", true))
                return;
        } else if (!jistota(books_, "Uložit nahrané platby do sborníku banky ?", true)) {
            return;
        }
        // Stores before confirming: a Refusal thrown by the callback skips confirm(), so the form
        // is not reported as saved.
        save_(staging_.items);
        form_.confirm();
    }

    Books& books_;
    Staging& staging_;
    const std::function<int()>& heldLeft_;
    const std::function<void(const std::vector<Platbyd>&)>& save_;
    // Members are initialised in the order they are declared, so the form and the grid have to
    // stay below books_ and staging_, which they use.
    Form form_{books_, "Nahrané platby z banky"};
    const Grid<Platbyd> grid_{staging_.items};
};

} // namespace

// True when the items were saved. The temporary Review lives until run() returns, and the
// references it holds are the caller's, so they stay valid for the whole dialog.
bool vstbp(Books& books, Staging& staging, int alreadyHeld, const std::function<int()>& heldLeft,
           const std::function<void(const std::vector<Platbyd>&)>& save)
{
    return Review(books, staging, heldLeft, save).run(alreadyHeld);
}

} // namespace obrix::bankimport
