/*
 * Lists the movements of an account in a grid, where the user pairs them by marks, prints them,
 * exports them and opens their documents. `showMovements` asks for the conditions first, and the
 * form then reads the lines that match into `lines_`, the state that the grid, the prints and the
 * pairing share. Marks are stored at once through the posting rules, and what those return is
 * copied back into the line, so the screen follows the stored state. Choosing other conditions
 * reads the lines again in the same form. Some prints take the rows as the grid shows them and
 * others start from `lines_`, which decides whether the filter and the sorting count.
 */
#include "books/forms/movements_form.h"

#include "books/forms/account_choice.h"
#include "books/rules/inventory.h"
#include "books/rules/movements.h"
#include "framework/data/translation.h"
#include "framework/ui/buttons.h"
#include "framework/ui/grid.h"
#include "framework/ui/messages.h"
#include "framework/ui/printing.h"
#include "framework/ui/spreadsheets.h"
#include "framework/values/projection.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/cards.h"
#include "posting/forms/report_conditions.h"
#include "posting/rules/document_copies.h"

#include "masterdata/rules/accounts.h"
#include <QHash>

namespace obrix::books {

using namespace ui;

namespace {

const QString amountPicture = "999 999 999.99";
const QString refusedMark = "Nelze měnit spárovací znak u spárované položky.";

/// `fmpohyby1`: the account, periods, centre and job. Cancel leaves `choice` as it was.
bool zadani(Books& books, MovementChoice& choice)
{
    const Station& station = books.station;
    // The boxes edit this copy, and the caller's choice is overwritten only after the form was
    // confirmed.
    MovementChoice asked = choice;
    Form form(books, posting::withFiscalYear(station, "Výběr pohybů na účtu"));
    form.translated();
    // The account beside the other conditions, so that the form is no wider than its title asks.
    form.beside([&] {
        form.section([&] {
            // Choosing the kind of account goes on to the box of that kind.
            form.row("", options(asked.analytic, {"Syntetický účet", "Analytický účet"}).across(false).onChange([&] {
                form.moveOn(Key::Tab);
            }));
            form.row("Synt.účet:",
                     number(asked.syntheticAccount, 3).zeroFilled().enabledIf([&] { return !asked.analytic; }));
            // A code that is not in its list opens the picker, but 0 stands for no account yet, 999 for all centres
            // and a pattern for many jobs.
            form.row("Anal.účet:", masterdata::accountBox(books, asked.analyticAccount)
                                       .onLeave([&] {
                                           if (asked.analyticAccount != 0)
                                               masterdata::checkAccount(books, asked.analyticAccount);
                                       })
                                       .enabledIf([&] { return asked.analytic; }));
        });
        form.section([&] {
            form.row("Období:", periodRange(asked.qqood, asked.qqodo, PeriodBounds(0, 14)));
            form.row("Středisko:", masterdata::centreBox(books, asked._pstr)
                                       .onLeave([&] {
                                           if (asked._pstr != posting::anyCentre)
                                               masterdata::checkCentre(books, asked._pstr);
                                       })
                                       .enabledIf(station.cfstr));
            form.row("Zakázka:",
                     masterdata::jobBox(books, asked.qzak)
                         .onLeave([&] {
                             if (!asked.qzak.contains('*'))
                                 masterdata::checkJob(books, asked.qzak);
                         })
                         .enabledIf(station.cfzak),
                     check(asked.openJobsOnly, "Jen otevřené").enabledIf(station.cfzak));
        });
    });
    form.buttons(okButton("vyber"), cancelButton("zpět"));
    if (!form.run())
        return false;
    choice = asked;
    return true;
}

// The form over one selection of movements. Its handlers capture `this`, so the object has to stay
// in place until `run` returns; that holds because `run` keeps the form as a local variable.
class MovementsForm {
public:
    MovementsForm(Books& books, MovementChoice choice) : books_(books), choice_(std::move(choice)) {}

    void run();

private:
    const Station& station() const { return books_.station; }

    // Reads the lines for the current choice and shows them unsorted. The typed mark is cleared,
    // so that a mark meant for the former selection is not stamped into the new one by accident.
    void vyber_poh()
    {
        notice(books_, "Moment, prosím...");
        lines_ = movementLines(books_, choice_);
        books_.zq.clearWait();
        p_znak_.clear();
        // The first call comes before the grid exists, and the grid is then created from `lines_`;
        // later calls refill it.
        if (grid_) {
            grid_->show(lines_);
            grid_->unsort();
        }
    }

    /// The rows as the grid shows them, in its order.
    std::vector<PairingLine> listed() const { return grid_->rows(); }

    // Finds the held line behind a row of the grid by its source file and record number, which
    // together identify a movement. Returns null when there is no such line. The pointer is good
    // only until `lines_` is read again.
    PairingLine* lineOf(const PairingLine& shownLine)
    {
        const auto line = std::ranges::find_if(lines_, [&](const PairingLine& each) {
            return each.soub == shownLine.soub && each.recn == shownLine.recn;
        });
        return line == lines_.end() ? nullptr : &*line;
    }

    // Guards the prints and the export: with an empty grid it tells the user to select movements
    // first and returns false, and the caller has to stop there.
    bool hasRows()
    {
        if (grid_->count() > 0)
            return true;
        stop(books_, "Nejprve vyberte pohyby na účtu.", station().msgcap);
        return false;
    }

    PairingOrder order() const { return orderOf(*grid_); }

    // The values that the prints of the selection have in common. Each caller gets its own map and
    // may add to it or overwrite entries, as `obd` does.
    report::Values heading() const
    {
        const MovementConditions& c = choice_;
        return {{"qqucet", c.analytic ? c.analyticAccount : c.syntheticAccount},
                {"qpucet", accountChosen(station(), c)},
                {"nazev_uctu", accountCaption(books_, c)},
                {"lcPODMTX", movementConditionsText(station(), c)},
                {"lnOBD1", c.qqood},
                {"lnOBD2", c.qqodo},
                {"qqood", c.qqood},
                {"qqodo", c.qqodo},
                {"_pstr", c._pstr},
                {"cfstr", station().cfstr},
                {"cfzak", station().cfzak}};
    }

    // The rows are sorted and their `klic` column is computed with one and the same key, taken
    // from the grid once, so that the grouping text agrees with the order of the rows.
    Dataset keyed(std::vector<PairingLine> rows) const
    {
        const PairingOrder key = order();
        return Dataset::of(inOrder(std::move(rows), key),
                           {{"klic", [key](const PairingLine& line) { return klic(line, key); }}});
    }

    // Pairing marks: what the user types or stamps, refused on a line stored as paired.
    void typed(PairingLine& line)
    {
        // The mark that comes back replaces the typed one, so the cell shows what is stored. If A1
        // is stored on a paired line and B2 was typed, the cell returns to A1 and the message
        // appears; typing A1 again gives no message, as nothing was refused.
        const posting::StoredMark stored = posting::markUnlessPaired(books_, sourceOf(line), line.sparzn);
        const bool refused = stored.sparid && stored.sparzn != line.sparzn;
        line.sparzn = stored.sparzn;
        line.sparid = stored.sparid;
        if (refused)
            stop(books_, refusedMark, station().msgcap);
    }

    // Writes the mark from the box below the grid into the line. Unlike `typed`, it reports a
    // paired line even when both marks are equal, because the stamp has no effect there.
    void stamp(PairingLine& line)
    {
        const posting::StoredMark stored = posting::markUnlessPaired(books_, sourceOf(line), p_znak_);
        line.sparzn = stored.sparzn;
        line.sparid = stored.sparid;
        if (stored.sparid)
            stop(books_, refusedMark, station().msgcap);
    }

    // Goes through the rows as shown, so lines hidden by the filter are left alone, and in their
    // order on the screen. Lines already paired are passed over. Nothing happens without rows or
    // without the user's consent.
    void fillBlank()
    {
        if (grid_->count() == 0 ||
            !jistota(books_, "Vyplnit spárovací znak ke všem nespárovaným a nevyplněným položkám ?", true))
            return;
        // Both lists grow in step, and the results are read by the same index, so entry 2 of
        // `stored` belongs to entry 2 of `open`. The pointers lead into `lines_`, which must not
        // be refilled before the loop below ends.
        std::vector<PairingLine*> open;
        std::vector<posting::LineAt> sources;
        for (const PairingLine& row : listed())
            if (PairingLine* line = lineOf(row); line && !line->sparid) {
                open.push_back(line);
                sources.push_back(sourceOf(*line));
            }
        const std::vector<posting::StoredMark> stored = posting::fillBlankMarks(books_, sources, p_znak_);
        for (std::size_t at = 0; at < open.size(); ++at) {
            open[at]->sparzn = stored[at].sparzn;
            open[at]->sparid = stored[at].sparid;
        }
    }

    // Prints.
    void opis()
    {
        if (!hasRows())
            return;
        // Sums carried over from earlier periods fit only a list that runs by period from the
        // oldest on. Sorted by anything else, or by period downwards, the list is printed with the
        // plain layout and without them.
        const bool byPeriods = order() == PairingOrder::Obdobi && !grid_->list()->choice().descending;
        report::Values values = heading();
        if (byPeriods) {
            const auto [md, dal] = earlierSums(books_, choice_);
            values["poc_md"] = md;
            values["poc_dal"] = dal;
        }
        tiskw(books_, byPeriods ? "r_pohybyo" : "r_pohyby", Dataset::of(listed()), values);
    }

    // Sums all selected lines, including those that the filter hides, since it reads `lines_` and
    // not the grid.
    void obd()
    {
        if (!hasRows())
            return;
        report::Values values = heading();
        // This layout shows the caption in place of the account number, so the common value is
        // overwritten in the local map.
        values["qqucet"] = values["nazev_uctu"];
        values["podminky"] = values["lcPODMTX"];
        // Keeps what follows the first separator: a caption like "321 - Dodavatelé - tuzemsko"
        // would give "Dodavatelé - tuzemsko". A caption without the separator gives an empty name.
        values["nazev"] = accountCaption(books_, choice_).section(" - ", 1);
        tiskw(books_, "r0pohow", Dataset::of(sumsByPeriod(lines_)), values);
    }

    // Exports the rows with the filter and the order of the grid. An empty file name ends it
    // quietly, and the closing message appears only after a successful write.
    void xls()
    {
        if (!hasRows())
            return;
        const QString file = ulozxls(books_, "Soubor pohybů:");
        if (file.isEmpty())
            return;
        const QStringList columns{"doklad", "obdobi", "dat_dok", "dat_uct", "ucet",   "str",  "zak",  "md",
                                  "dal",    "pozn",   "pozn2",   "sparzn",  "sparid", "vars", "vars2"};
        if (copytoxls(books_, masterdata::withAccountTexts(station(), projection(Dataset::of(listed()), columns)),
                      file))
            oznam(books_, "Data byla uložena do souboru " + file, station().msgcap);
    }

    // Prints the lines of the mark in the box, paired ones first.
    void znak()
    {
        // Brings the mark to capitals and a fixed width of ten, the width of the mark column:
        // "ab1" becomes "AB1" followed by seven spaces. The heading takes it trimmed again.
        const QString pattern = p_znak_.trimmed().toUpper().leftJustified(10);
        std::vector<PairingLine> rows = linesOfMark(unpairedOnly_ ? listed() : lines_, pattern);
        rows = inOrder(std::move(rows), order());
        // Moves the paired lines ahead of the open ones. It has to be the stable variant and come
        // after the sorting, or the order within both halves would be lost.
        std::ranges::stable_partition(rows, &PairingLine::sparid);
        const PairingOrder key = order();
        report::Values values = heading();
        values["qqznak"] = pattern.trimmed();
        tiskw(books_, "r3pohz",
              Dataset::of(std::move(rows), {{"klic", [key](const PairingLine& line) { return klic(line, key); }}}),
              values);
    }

    // Applies the same condition as the grid's filter, but to `lines_`, so the rows come in the
    // order in which they were read and not in that of the grid. The two conditions have to be
    // changed together.
    std::vector<PairingLine> filtered() const
    {
        std::vector<PairingLine> rows;
        std::ranges::copy_if(lines_, std::back_inserter(rows),
                             [&](const PairingLine& line) { return !unpairedOnly_ || !line.sparid; });
        return rows;
    }

    // The first two prints use the lines in memory. The overview instead collects its rows anew
    // from the choice, so it ignores the filter, and its callback completes each line from its
    // document; a line of type F also takes the job of its invoice, and keeps its own job when the
    // invoice is not found.
    Menu tisky()
    {
        return {{"Opis položek", [this] { tiskw(books_, "r3poh", keyed(filtered()), heading()); }},
                {"Součty za spárovací znaky",
                 [this] { tiskw(books_, "r3pohs", Dataset::of(sumsByMark(filtered())), heading()); }},
                {"Přehledy za spárovací znaky", [this] {
                     notice(books_, "Moment, prosím...");
                     std::vector<PairingLine> rows = overviewByMarks(
                         books_, choice_,
                         [](Books& books, PairingLine& line) {
                             completeFromDocument(books, line);
                             if (line.dtyp.startsWith('F'))
                                 if (const auto invoice = books.faktury.find(Faktury::Id == line.did))
                                     line.zak = invoice->zakfa;
                         },
                         true);
                     books_.zq.clearWait();
                     tiskw(books_, "r_sparzn", Dataset::of(std::move(rows)), heading());
                 }}};
    }

    Menu inventura()
    {
        // Makes one handler per variant. The variant is captured by value, because the handler
        // runs after this function has returned.
        const auto print = [this](InventoryVariant variant) { return [this, variant] { printInventory(variant); }; };
        return {{"Položky nespárované (+součty)", print(InventoryVariant::OpenItemsAndSums)},
                {"Položky - jen nespárované", print(InventoryVariant::OpenItems)},
                {"Součty po účtech", print(InventoryVariant::SumsByAccount)},
                {"Jen zůstatek", print(InventoryVariant::BalanceOnly)}};
    }

    void printInventory(InventoryVariant variant)
    {
        notice(books_, "Moment, prosím...");
        std::vector<InventoryRow> rows = inventory(books_, choice_, variant);
        books_.zq.clearWait();
        // The inventory runs on conditions adjusted from the choice, and the headings below are
        // built from these, so that the printed periods, centre and job describe what was counted.
        const MovementConditions adjusted = inventoryChoice(station(), choice_);
        const QString account = inventoryAccount(books_, choice_);
        const Dodn texts = books_.dodn.row();
        // Decides which of the two footer texts is printed: one for variants that list open items,
        // the other for those that give sums or a balance only.
        const bool itemised = variant == InventoryVariant::OpenItemsAndSums || variant == InventoryVariant::OpenItems;
        p_znak_.clear();
        // Two of the four variants have a layout of their own; open items with sums and sums by
        // account share inventura1.
        tiskw(books_,
              variant == InventoryVariant::OpenItems     ? "inventura2"
              : variant == InventoryVariant::BalanceOnly ? "inventura3"
                                                         : "inventura1",
              Dataset::of(std::move(rows)),
              {{"tx_inventura", (physical_ ? "Fyzická inventura účtu: " : "Dokladová inventura účtu: ") + account},
               {"TX_UCET", account},
               {"TX_DEN", inventoryDate(station(), adjusted.qqodo)},
               {"TX_PODMINKA", movementConditionsText(station(), adjusted)},
               {"TX_PATA", itemised ? texts.dokl_inv1 : texts.dokl_inv2},
               {"DOKL_INVP", texts.dokl_invp},
               {"lnTYP", adjusted.analytic ? 2 : 1},
               {"lnSUCET", adjusted.syntheticAccount},
               {"lnAUCET", adjusted.analyticAccount},
               {"lnOBD1", adjusted.qqood},
               {"lnOBD2", adjusted.qqodo},
               {"lnSTR", adjusted._pstr},
               {"lcZAK", adjusted.qzak}});
    }

    /// Opens the card of the current row's document, or prints an internal document.
    void open()
    {
        // The first letter of the type decides where the document is looked up: F among invoices,
        // P in the cash book, B among bank payments. OD is compared as a whole and printed instead
        // of shown on a card. Rows of other types or without a document number do nothing.
        const auto row = grid_->current();
        if (!row || row->did.trimmed().isEmpty())
            return;
        const QString id = row->did.trimmed();
        if (row->dtyp.startsWith('F')) {
            if (const auto invoice = books_.faktury.find(Faktury::Id == id))
                posting::infofa(books_, *invoice);
            else
                oznam(books_, "Faktura nebyla ve fakturách nalezena.");
        } else if (row->dtyp.startsWith('P')) {
            if (const auto cash = books_.pokladna.find(Pokladna::Id == id))
                posting::infopo(books_, *cash);
            else
                oznam(books_, "Platba nebyla v pokladně nalezena.");
        } else if (row->dtyp.startsWith('B')) {
            if (const auto item = books_.platby.find(Platby::Id == id))
                posting::infopl(books_, *item);
            else
                oznam(books_, "Platba nebyla v bance nalezena.");
        } else if (row->dtyp == "OD") {
            // The lines of the document are gathered again from its source, because the selection
            // may hold only those on the chosen account.
            const auto document = documentLines(books_, *row);
            if (!document)
                stop(books_, "Doklad nebyl v seznamu ostatních dokladů nalezen.", station().msgcap);
            else
                tiskw(books_, "r0opisw", posting::copiesOf(books_, *document),
                      {{"obddok", row->obdobi}, {"xid", row->did}, {"strana1", 0}});
        }
    }

    Books& books_;
    // Written by `zadani` when the user confirms other conditions; `lines_` match it only after
    // `vyber_poh` has run again.
    MovementChoice choice_;
    // All selected lines, regardless of the filter. Handlers take pointers into this vector, so it
    // may be replaced only between user actions.
    std::vector<PairingLine> lines_;
    // Empty until `run` creates it. Apart from `vyber_poh`, the methods that use it do so without
    // a test, so they may be called only from the running form.
    std::optional<Grid<PairingLine>> grid_;
    QString p_znak_;
    // Read by the grid's filter and by the pairing prints, so the tick changes both the screen and
    // those prints.
    bool unpairedOnly_ = false;
    // Changes only the title of the inventory, not the rows counted.
    bool physical_ = false;
};

// Reads the lines first, because the grid is created from them, and then builds the form around
// the grid and keeps it until the user closes it.
void MovementsForm::run()
{
    vyber_poh();
    const Station& station = books_.station;
    Form form(books_, tx(station, "Pohyby na účtech"));
    form.translated();
    form.fillScreen();
    grid_.emplace(lines_);
    const Grid<PairingLine>& grid = *grid_;
    grid.editable();
    grid.filter([this](const PairingLine& line) { return !unpairedOnly_ || !line.sparid; });
    grid.column("Období", &PairingLine::obdobi, "9999/99").readOnly().sortsBy(&PairingLine::poradi);
    grid.column("Doklad", &PairingLine::doklad).chars(12).readOnly();
    grid.column("Účet", &PairingLine::ucet, station.cfpic).zeroFilled().readOnly();
    grid.column("Stř.", &PairingLine::str, "999").readOnly();
    // Debit and credit are both sorted by `castka`, so a click on either heading orders the whole
    // list by one amount instead of leaving the lines of the opposite side in a block of blanks or
    // zeros.
    grid.column("Má dáti", &PairingLine::md, amountPicture).readOnly().sortsBy(&PairingLine::castka);
    grid.column("Dal", &PairingLine::dal, amountPicture).readOnly().sortsBy(&PairingLine::castka);
    grid.column("Popis dokladu", &PairingLine::pozn).chars(20).readOnly().sortable();
    grid.column("Popis dokladu", &PairingLine::pozn2).chars(14).readOnly();
    grid.column("Číslo FA", &PairingLine::vars, "9999999999").blankZero().readOnly().sortable();
    grid.column("Var.symb.2", &PairingLine::vars2).chars(10).readOnly().sortable();
    // One handler for all the ways of stamping: double click, shift and click, and Ctrl with
    // either Enter key. Qt reports the main key and the one on the numeric pad as different codes,
    // hence two bindings.
    const auto stamped = [this](PairingLine& line) { stamp(line); };
    grid.column("Spár.znak", &PairingLine::sparzn, "!!!!!!!!!!")
        .upper()
        .sortable()
        .markIf([](const PairingLine& line) { return line.sparid; }, marks::grey)
        .onChange([this](PairingLine& line) { typed(line); })
        .onDoubleClick(stamped)
        .onShiftClick(stamped)
        .onKey(Qt::CTRL | Qt::Key_Return, stamped)
        .onKey(Qt::CTRL | Qt::Key_Enter, stamped);
    // The tick is written to the source of the line before the grid is reloaded. The flag also
    // feeds the filter and the grey marking of the mark column, so the display depends on it in
    // more than this cell.
    grid.column("SP.", &PairingLine::sparid).onChange([this](PairingLine& line) {
        posting::writePaired(books_, sourceOf(line), line.sparid);
        grid_->reload();
    });
    grid.column("Dat.dokl.", &PairingLine::dat_dok).readOnly();
    grid.column("Dat.účt.", &PairingLine::dat_uct).readOnly();
    grid.remembersLayout(books_, "fmpohyby").alwaysRestoresWidths();

    const QString tip = "Výber položek - tlačítkem VYBRAT";
    // These boxes are given functions and not values, so that after another selection they show
    // the new choice.
    form.row("Účet:", ui::shown([this] { return accountChosen(books_.station, choice_); }).chars(10).tip(tip),
             "Období:", ui::shown([this] { return choice_.qqood.toString(); }).chars(7).tip(tip), "-",
             ui::shown([this] { return choice_.qqodo.toString(); }).chars(7).tip(tip),
             "Stř.:", ui::shown([this] { return choice_._pstr; }).chars(3).tip(tip),
             "Zak.:", ui::shown([this] { return choice_.qzak; }).chars(10).tip(tip), gap());
    form.row(grid);
    // The pairing tools differ in reach: filling blanks touches the shown rows, whereas pairing by
    // marks is handed all of `lines_`, including the rows that the filter hides.
    form.group("Párování:", [&] {
        form.row("Spár.znak:", text(p_znak_, 10).upper().tip("Spárovací znak - zapíše se dvojklikem nebo SHIFT+klik"),
                 iconButton("pencil-square", "Zapsat spárovací znak ke všem nespárovaným nevyplněným položkám",
                            [this] { fillBlank(); }),
                 button("znak", [this] { znak(); }).tip("Opis pohybů za zadaný spárovací znak").returnsFocus(),
                 button("spárovat", [this] { pairBalancedMarks(books_, lines_); })
                     .tip("Spárovat podle spárovacích znaků")
                     .returnsFocus(),
                 menuButton("tisky", [this] { return tisky(); }).tip("Tisky - přehledy o párování").returnsFocus(),
                 check(unpairedOnly_, "Zobrazit jen nespárované").tabStop());
    });
    form.buttons(iconButton("info-circle", "Otevřít doklad", [this] { open(); }).returnsFocus(),
                 button("vybrat",
                        [this] {
                            // The lines are read again only after a confirmed choice; on cancel
                            // the choice, the rows and the sorting stay as they were.
                            if (zadani(books_, choice_))
                                vyber_poh();
                        })
                     .tip("Vybrat podle jiných podmínek")
                     .returnsFocus(),
                 button("opis", [this] { opis(); }).tip("Opis vybraných pohybů").returnsFocus(),
                 button("obd.", [this] { obd(); }).tip("Tisk součtů vybraných dat po obdobích").returnsFocus(),
                 button("xls", [this] { xls(); }).tip("Export vybraných pohybů do souboru XLS").returnsFocus(),
                 menuButton("inventura", [this] { return inventura(); })
                     .tip("Vytiskne dokladovou inventuru (za celý hospodářský rok)")
                     .returnsFocus(),
                 check(physical_, "Fyz.").tabStop(), closeButton("zpět").tip("Konec a návrat do hlavní nabídky"));
    form.run();
}

} // namespace

// Cancelling the first question ends here, so the list never opens without conditions. The choice
// is moved into the form object, which lives just as long as `run` does.
void showMovements(Books& books)
{
    MovementChoice choice(books);
    if (!zadani(books, choice))
        return;
    MovementsForm(books, std::move(choice)).run();
}

} // namespace obrix::books
