/*
 * Shows the list of buffered invoices and runs what can be done with them: entry, correction,
 * removal, printing, exchange by folder or FTP, and storing. `zfaktury` runs one `BufferList`,
 * which passes the buffer through `csbofa` and `kontuc` before the grid is shown. Grid and buttons
 * then work on the rows of that same buffer, and entering, correcting, removing or reading in rows
 * ends with another `csbofa`. Storing checks the rows, prepares what is to be sent, writes the
 * invoices, sends, and closes the form last. An action that cannot go on throws a `Refusal`.
 */
#include "invoices/forms/buffer_list.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "invoices/forms/entry_form.h"
#include "invoices/forms/slip_forms.h"
#include "invoices/forms/transfer.h"
#include "invoices/rules/buffer_reports.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/register_numbers.h"
#include "invoices/rules/storing.h"

namespace obrix::invoices {

using namespace ui;

namespace {

// The import flag is tested first, so an imported buffer gets the customers' correction title
// whatever `isSuppliers()` says.
QString titleOf(const Buffer& buffer)
{
    if (buffer.isImport)
        return "ODBĚRATELÉ - Oprava importovaných faktur";
    return buffer.isSuppliers() ? "DODAVATELÉ - Zadání faktur" : "ODBĚRATELÉ - Zadání faktur";
}

/// Runs `work` under a progress window, in which `caption` tells how far it is.
template <class Caption, class Work>
auto withProgress(Books& books, const QString& title, Caption caption, Work work)
{
    // The window is local to this call, so it goes when `work` returns and also when it throws.
    ProgressWindow window(books, title);
    // The callback holds `window` and `caption` by reference: `work` may use its `Progress` only
    // until it returns. The result of `work` is passed on to the caller.
    return work(Progress([&](qint64 done, qint64 total) {
        window.setText(caption(done, total));
        window.report(done, total);
    }));
}

class BufferList {
public:
    BufferList(Books& books, const Buffer& buffer) : books_(books), buffer_(buffer) {}

    // The check runs before the form opens, so the grid's background can already show its outcome.
    // Columns are added before the grid is placed in the form.
    void run()
    {
        csbofa(books_, buffer_);
        withProgress(
            books_, titleOf(buffer_),
            [](qint64 row, qint64 rows) { return QString("Probíhá kontrola faktur %1/%2").arg(row).arg(rows); },
            [this](const Progress& progress) { kontuc(books_, buffer_, progress); });
        addColumns();
        form_.row(grid_);
        addButtons();
        form_.run();
    }

private:
    void addColumns()
    {
        // A right click on this column marks or unmarks many rows at once, counted from the row
        // clicked.
        grid_.column("Vyber", Fakturyr::Vyber).onRightClick([this](Fakturyr& row) { markRows(row); });
        grid_.columns({{"Období", Fakturyr::Obdfa},
                       {"DR", Fakturyr::Drufa, "!!"},
                       {"(Sb.číslo)", Fakturyr::Sbofa},
                       {"Var.symbol", Fakturyr::Cisfa},
                       {"Částka", Fakturyr::Casfa, "9999 999 999.99"},
                       {buffer_.isSuppliers() ? "Dodavatel" : "Odběratel", Fakturyr::Ad1fa},
                       {"Popis", Fakturyr::Ad2fa},
                       {"Zakázka", Fakturyr::Zakfa}});
        grid_.column("DPH-obd.", Fakturyr::Ddobdfa).visibleIf(buffer_.isSuppliers());
        // The second symbol needs both a customer buffer and the company setting `of_vs2`.
        grid_.column("Var.symb.2", Fakturyr::Vars2).visibleIf(!buffer_.isSuppliers() && books_.dod.row().of_vs2);
        grid_.column("Účt.", Fakturyr::Muc);
        grid_.editable().lines(16).onChoose([this] { oprfakt(); });
        // Rows with `mchyba` set are drawn white against the grey of the others.
        grid_.background([](const Fakturyr& row) { return row.mchyba ? QColor(Qt::white) : marks::grey; });
    }

    void addButtons()
    {
        // With fixed numbers, inserting, deleting, discarding and the folder exchange are hidden;
        // adding, correcting, storing and printing stay.
        const bool isFree = !hasFixedNumbers(books_, buffer_);
        const Button add = button("nová", [this] { enterNew(); }).key(Qt::Key_Insert);
        const Button remove = menuButton("vymaž", [this] { return removals(); }).returnsFocus();
        const Button store = button("ulož").icon("check-lg").key(Qt::CTRL | Qt::Key_Return);
        // The handler is attached after the button exists because it needs the button's own
        // control, under which `storeRows` opens its popup.
        store.onClick([this, &control = store.control()] { storeRows(control); });
        // Wraps a report so that it refuses on an empty list and runs `csbofa` before printing.
        // `report` is captured by value, as the click comes long after this lambda has returned.
        const auto print = [this](const QString& text, std::function<void()> report) {
            const auto action = [this, report] {
                requireRows();
                csbofa(books_, buffer_);
                report();
            };
            return button(text, action).returnsFocus();
        };

        form_.buttons(add, button("vlož", [this] { insert(); }).returnsFocus().visibleIf(isFree),
                      button("oprav", [this] { oprfakt(); }).returnsFocus(), remove.visibleIf(isFree),
                      button("storno", [this] { discardAll(); }).visibleIf(isFree), store, gap(),
                      print("opis", [this] { printList(); }), print("prův.", [this] { pruvfa(books_, buffer_); }),
                      print("var.s.", [this] { printSameSymbols(); }), print("účty", [this] { printSummary(); }));
        form_.buttons(
            label("Insert ->NOVÁ    Ctrl+ENTER ->ULOŽ", TextStyle::Hint), gap(),
            button("na disketu", [this] { exportToFolder(books_, buffer_); }).returnsFocus().visibleIf(isFree),
            button("z diskety", [this] { afterReading(importFromFolder(books_, buffer_)); })
                .returnsFocus()
                .visibleIf(isFree),
            button("z ftp", [this] { afterReading(receive_ftp(books_, buffer_)); })
                .returnsFocus()
                .enabledIf(receivesOverFtp()),
            closeButton());
        add.focus();
    }

    // Each side has its own receiving switch: `rec_df` for suppliers, `rec_of` for customers. It
    // only enables the button; the button is shown either way.
    bool receivesOverFtp() const
    {
        const Dod& settings = books_.dod.row();
        return buffer_.isSuppliers() ? settings.rec_df : settings.rec_of;
    }
    bool sendsOverFtp() const
    {
        const Dod& settings = books_.dod.row();
        return buffer_.isSuppliers() ? settings.send_df : settings.send_of;
    }

    // Nothing is recomputed when the reading reports no change.
    void afterReading(bool changed)
    {
        if (changed)
            csbofa(books_, buffer_);
    }

    // Rows already deleted do not count here, unlike in `discardAll`, which asks for them
    // explicitly.
    void requireRows() const
    {
        if (!buffer_.rows.all().exists())
            throw Refusal("Soubor pořízených faktur je prázdný");
    }

    void markRows(Fakturyr& current)
    {
        const auto mark = [&](bool fromHere) {
            // Each row's mark is overwritten, not added to. With the click on record 7, marking
            // from here clears records 1 to 6 and sets 7 and the later ones; with `fromHere` false
            // all marks go.
            buffer_.rows.all().edit([&](Fakturyr& row) { row.vyber = fromHere && row.recno >= current.recno; });
        };
        popup(books_,
              {{"Zrušit označení všech", [&] { mark(false); }}, {"Označit odsud až do konce", [&] { mark(true); }}});
    }

    // Opens the entry form for one new invoice and tells whether it was saved. `before` is the
    // record the new row is to precede; `insert` passes the current one, `enterNew` leaves it 0.
    bool enterOne(RecordNumber before = 0)
    {
        const auto saved = avfaktw(books_, buffer_, newInvoice(books_, buffer_, defaults_), before);
        if (saved) {
            // What was just saved gives the defaults of the next new invoice, so a cancelled form
            // leaves them as they were.
            defaults_ = EntryDefaults::after(*saved);
            grid_.goTo(saved->recno);
        }
        return saved.has_value();
    }

    void enterNew()
    {
        // The form comes back after each saved invoice until it is cancelled; `csbofa` then runs
        // once for the whole series.
        while (enterOne()) {
        }
        csbofa(books_, buffer_);
    }

    void insert()
    {
        // The question comes first, and the form opens only after a yes. `csbofa` is skipped
        // unless a row was really saved.
        if (jistota(books_, "Vložit před aktuální řádek nový ?") && enterOne(grid_.recno()))
            csbofa(books_, buffer_);
    }

    /// Corrects the current row. Its lock keeps a station that shares the buffer from storing it meanwhile.
    void oprfakt()
    {
        auto row = grid_.current();
        // With no current row, as in an empty list, the same key or click starts entering new
        // invoices.
        if (!row)
            return enterNew();
        // Taken before the invoice is loaded and held to the end of the method, thus also over the
        // editing and `csbofa`.
        const Lock lock = buffer_.rows.lock(*row);
        avfaktw(books_, buffer_, loadInvoice(books_, buffer_, *row));
        csbofa(books_, buffer_);
    }

    Menu removals()
    {
        // Refuses while the menu is being built, so that it never opens over an empty list.
        requireRows();
        const auto asking = [this](const QString& question, std::function<void()> remove) {
            // Question and action are copied into the menu entry, which is run after `removals`
            // has returned.
            return [=, this] {
                if (!jistota(books_, question, true, "ZQ-OBRIX"))
                    return;
                remove();
                csbofa(books_, buffer_);
            };
        };
        return {{"Vymazat fakturu", asking("Vymazat aktuální řádek z faktur ?", [this] { grid_.remove(); })},
                {"Vymazat všechny označené", asking("OPRAVDU vymazat všechny označené faktury ?",
                                                    [this] { buffer_.rows.where(Fakturyr::Vyber).remove(); })}};
    }

    void discardAll()
    {
        // Rows marked as deleted count too, so a buffer holding nothing else can still be emptied.
        if (!buffer_.rows.all().withDeleted().exists())
            throw Refusal("Soubor pořízených faktur neobsahuje data");
        // The second question appears only after a yes to the first; a no to either ends in a
        // refusal and leaves the buffer untouched.
        if (!jistota(books_, "Přejete vymazat soubor pořízených faktur ?") ||
            !jistota(books_, "OPRAVDU vymazat soubor pořízených faktur ?"))
            throw Refusal("Soubor pořízených faktur nebyl vymazán");
        emptyBuffer(buffer_);
        oznam(books_, "Soubor pořízených faktur byl vymazán");
        form_.close();
    }

    void printList()
    {
        // One row with `Cizmfa` set is enough to choose `r0faktrz` for the whole list; otherwise
        // `r0faktrw` is printed.
        if (jistota(books_, "Vytisknout seznam pořízených faktur ?", true))
            tiskw(books_, buffer_.rows.find(Fakturyr::Cizmfa) ? "r0faktrz" : "r0faktrw", bufferList(books_, buffer_),
                  {{"onebod", buffer_.side}});
    }

    void printSummary()
    {
        if (jistota(books_, "Vytisknout souhrnnou předkontaci ?", true))
            tiskw(books_, "r0obratw", summaryPrePosting(books_, buffer_), {{"cfstr", books_.station.cfstr}});
    }

    void printSameSymbols()
    {
        if (!jistota(books_, "Vyhledat duplicity var.s. nových a uložených faktur ?", true))
            throw Refusal("Duplicity nebyly vyhledávány !");
        const auto pairs = withProgress(
            books_, titleOf(buffer_),
            [](qint64 row, qint64 rows) { return QString("Prohledávám faktury:%1 %").arg(row * 100 / rows, 4); },
            [this](const Progress& progress) { return kontvs(books_, buffer_, progress); });
        if (pairs.empty())
            throw Refusal("Nebyly nalezeny žádné duplicity ve VS ");
        tiskw(books_, "r0kontvs", Dataset::of(pairs));
    }

    // Stores the rows in fixed steps: choice, check, question, preparing the pair, storing,
    // sending, message. A fault or a no before `ulozfa` leaves the register as it was.
    void storeRows(const Control& under)
    {
        requireRows();
        // The second entry of the popup does nothing because `All` is already set; only the first
        // one changes it.
        Storing which = Storing::All;
        popup(books_, {{"Uložit jen označené", [&] { which = Storing::Marked; }}, {"Uložit patřící do období", [] {}}},
              &under);
        // Checked with the same choice that is stored later, so both steps must be given `which`.
        if (const auto fault = kontrola(books_, buffer_, which))
            throw refusedAt(*fault);
        if (!jistota(books_, "Uložit faktury do sborníku faktur ?", true))
            return;
        // The pair is written while the rows are still here, and goes once they are stored: no lock waits for the
        // network, and a send that fails undoes nothing.
        SendingPair sending;
        // `sending` is assigned only when the preparation succeeds. Otherwise it stays as built,
        // and the test before `send_ftp` decides whether anything goes out.
        if (sendsOverFtp())
            books_.zq.attempt([&] { sending = prepareSending(books_, buffer_, which == Storing::Marked); });
        std::optional<UnpackedBuffer> unpacked;
        const auto stored = withProgress(
            books_, titleOf(buffer_),
            [](qint64 row, qint64 rows) { return QString("Ukládám %1. z %2 .").arg(row).arg(rows); },
            [&](const Progress& progress) {
                try {
                    // The posting locks are a temporary of this statement: they are released when
                    // it ends, before `send_ftp` runs.
                    return ulozfa(books_, buffer_, which, posting::zamkni_hkf(books_, "F"), progress);
                } catch (const RowRefusal& refusal) {
                    // A row refused during storing is shown in the grid just like one found by
                    // `kontrola`.
                    throw refusedAt({refusal.row, refusal.text()});
                } catch (const UnpackedBuffer& error) {
                    // The invoices are stored by now and only the clearing of the buffer failed.
                    // So this counts as success: the stored ones are returned, and the error is
                    // kept for logging and a message after the sending.
                    unpacked = error;
                    return error.stored;
                }
            });
        if (sending)
            send_ftp(books_, buffer_, sending);
        if (unpacked) {
            books_.zq.chyba("Pracovní soubor faktur nebyl vyčištěn: " + unpacked->text(), "ulozfa");
            oznam(books_, "Faktury byly uloženy, ale pracovní soubor se nepodařilo vyčistit.\n"
                          "Vyčistí se při dalším ukládání.");
        }
        // Nothing marked, or nothing of an open period: the register has not grown, and the list stays for marking.
        if (stored.empty()) {
            oznam(books_, "Žádná faktura nevyhovuje zadání.");
            return;
        }
        oznam(books_, "Soubor faktur byl rozšířen");
        form_.close();
    }

    /// Shows the faulty row, to be refused.
    RowRefusal refusedAt(const RowFault& fault) const
    {
        grid_.goTo(fault.row);
        grid_.focus();
        return RowRefusal(fault);
    }

    Books& books_;
    // A copy of its own, used by the members below. `defaults_`, `grid_` and `form_` are built
    // from `books_` and `buffer_`, so these two must stay declared first.
    Buffer buffer_;
    EntryDefaults defaults_ = EntryDefaults::of(books_, buffer_);
    const Grid<Fakturyr> grid_{buffer_.rows};
    Form form_{books_, titleOf(buffer_)};
};

} // namespace

void zfaktury(Books& books, const Buffer& buffer)
{
    BufferList(books, buffer).run();
}

} // namespace obrix::invoices
