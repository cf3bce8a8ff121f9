/*
 * Shows the form in which the user marks payments, changes them and sends them to the bank or the
 * printer. Its three pages edit the supplier invoices, the other payments and the foreign-currency
 * payments; invoices and foreign payments live in the run, the other payments in their table. The
 * buttons pass the run to the export dialogs, and the outcome is left in run.dotaz: A when the
 * caller has still to record the orders, M when the foreign invoices are already marked, and a
 * blank when nothing was ordered.
 */
#include "payorders/forms/run_form.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "masterdata/rules/bank_account.h"
#include "payorders/forms/candidate_rows.h"
#include "payorders/forms/export_dialogs.h"
#include "payorders/forms/templates_form.h"
#include "payorders/rules/foreign.h"
#include "payorders/rules/other_payments.h"

#include <map>

namespace obrix::payorders {

using namespace ui;

namespace {

// The page now open. The export button at the top follows it, because the foreign page has its
// own.
enum class Page { Invoices = 1, Others = 2, Foreign = 3 };

/// A total of a run: many payments of the largest amount each add up to a number wider than any of them.
Box total(const Box& box)
{
    return box.chars(20);
}

/// The counter account of a payment may not be left while it fails the check of its digits.
template <class Row>
void requireAccount(const Row& row)
{
    if (!masterdata::kucet(row.uctfa))
        throw Refusal({}, Refusal::Style::Silent);
}

// Joins the grids, the totals and the buttons of one run. It keeps references to the books and the
// run, so every mark or amount changed here is seen by the export and by the caller.
class RunForm {
public:
    RunForm(Books& books, PaymentRun& run) : books_(books), run_(run) {}

    void show()
    {
        form_.row("Příprava plateb na den:", date(run_.dat), gap(),
                  "Faktury:", total(shown([this] { return run_.sumfakt; })), "Kč");
        form_.row("", gap(), "Jiné platby:", total(shown([this] { return run_.sumost; })), "Kč");
        form_.row("", gap(), "Celkem:", total(shown([this] { return run_.total(); })), "Kč");
        Choices exports;
        // The texts are listed in the order of poleexp, so the chosen number, counted from 1,
        // finds its entry there again at the export.
        for (const ExportEntry& entry : run_.poleexp)
            exports.push_back(entry.text);
        form_.row("Export:", list(run_.nexport, exports),
                  button("Tisk příkazů k úhradě", [this] { exportNow(); })
                      .captioned([this] {
                          // The first choice is the paper print; the others are captioned as
                          // files.
                          return run_.nexport == 1 ? QString("Tisk příkazů k úhradě")
                                                   : QString("Generovat soubor plateb");
                      })
                      .tip("Tisk nebo generování elektronických příkazů.")
                      .enabledIf([this] { return page_ != Page::Foreign; }),
                  gap(), iconButton("calculator", "Vytiskne součty po účtech.", [this] { printSums(); }).returnsFocus(),
                  iconButton("list-ul", "Vytiskne přehled plateb.", [this] { printList(); }).returnsFocus(),
                  // Esc asks even from a cell that cannot be left, as an account that fails its check.
                  cancelButton("", [this] { askToLeave(); }).tip("Konec bez zaznamenání příkazů."));
        form_.page("Faktury", [this] { invoicesPage(); }).onEnter([this] { page_ = Page::Invoices; });
        form_.page("Jiné platby", [this] { othersPage(); }).onEnter([this] { page_ = Page::Others; });
        form_.page("V cizí měně", [this] { foreignPage(); }).onEnter([this] { page_ = Page::Foreign; });
        // The totals at the top are worked out from the run and the stored other payments, not
        // kept up by each edit.
        form_.derive([this] { recount(run_, books_.uhradyo.rows()); });
        // Blank before the form runs, so a form closed without an export does not carry an earlier
        // answer to the caller.
        run_.dotaz = u' ';
        form_.run();
    }

private:
    void invoicesPage()
    {
        invoices_.editable().lines(14).background(
            [](const Prikazyf& row) { return row.ano == "A" ? marks::cyan : QColor(); });
        // Typing "A" or another letter marks or unmarks without a check; a click, Enter and Space check the account.
        invoices_.column("Ano", Prikazyf::Ano)
            .upper()
            .onChange([this](Prikazyf& row) {
                // Remembers that the mark was typed, for the Enter that may follow.
                typeMark(row, row.ano);
                typed_ = true;
            })
            .onClick([this](Prikazyf& row) { clickMark(row, run_.dat); })
            .onKey(Qt::Key_Space, [this](Prikazyf& row) { clickMark(row, run_.dat); })
            .onKey(Qt::Key_Return, [this](Prikazyf& row) { markAndMoveOn(row); });
        invoices_.column("Datum", Prikazyf::Splfa);
        invoices_.column("Částka", Prikazyf::Zbyfa, "99999999.99").range(0, largestPayment);
        invoices_.column("Var.s.", Prikazyf::Cisfa).range(0, largestSymbol);
        invoices_.column("Partner", Prikazyf::Ad1fa).readOnly();
        invoices_.column("Účet příjemce", Prikazyf::Uctfa).onLeave([](Prikazyf& row) { requireAccount(row); });
        invoices_.column("K.s.", Prikazyf::Konfa, "9999").range(0, largestConstant);
        invoices_.column("Dr.", Prikazyf::Drufa).readOnly();
        invoices_.column("Sbor.", Prikazyf::Sbofa, "999999").readOnly();
        invoices_.column("Popis", Prikazyf::Ad2fa).readOnly();
        form_.row(invoices_.tip(
            "Ve sloupci Ano: klik, Enter nebo mezerník označí platbu, A nebo N ji označí bez kontroly účtu"));
    }

    // Enter marks the row and goes to the next one. After a typed "A" it only goes on, since a
    // click on the mark would act on what was just typed. Reading the flag also clears it, so the
    // next Enter marks again.
    void markAndMoveOn(Prikazyf& row)
    {
        if (!std::exchange(typed_, false))
            clickMark(row, run_.dat);
        // The list is read only as far as the next row.
        const int next = invoices_.place() + 1;
        // Places count from 0, so a next place of 5 exists only if the list reaches a size of 6.
        // On the last row the cursor stays.
        if (invoices_.list()->sizeReaching(next) > next)
            invoices_.list()->moveTo(next);
    }

    void othersPage()
    {
        // A row added at the end starts with the preparation date of the run.
        others_.editable().lines(12).appendable([this](Uhradyo& row) { row.splfa = run_.dat; });
        // A row without a date gets the preparation date as soon as the cursor comes to it, so it
        // does not reach the payment list undated by oversight.
        others_.onRowChange([this] {
            const auto row = others_.current();
            if (row && row->splfa.isNull())
                others_.edit([this](Uhradyo& current) { current.splfa = run_.dat; });
        });
        others_.column("Datum", Uhradyo::Splfa)
            .onDoubleClick([this](Uhradyo& row) { row.splfa = run_.dat; })
            .onKey(Qt::Key_F2, [this](Uhradyo& row) { row.splfa = run_.dat; })
            .onKey(Qt::SHIFT | Qt::Key_F2, [this](Uhradyo&) { datesToAll(); })
            .onHeadDoubleClick([this] { datesToAll(); });
        others_.column("Částka", Uhradyo::Zbyfa).range(0, largestPayment);
        others_.column("Účet příjemce", Uhradyo::Uctfa).onLeave([](Uhradyo& row) { requireAccount(row); });
        others_.column("Var.s.", Uhradyo::Cisfa).range(0, largestSymbol);
        others_.column("K.s.", Uhradyo::Konfa, "9999").range(0, largestConstant);
        others_.column("Specif.s.", Uhradyo::Spefa, "9999999999").range(0, largestSymbol);
        others_.column("Popis", Uhradyo::Ad1fa);
        form_.row(others_.tip(
            "Ve sloupci Datum: dvojklik nebo F2 dá datum přípravy, dvojklik na záhlaví nebo Shift+F2 všem platbám"));
        form_.buttons(
            iconButton("plus-lg", "Vložit řádek před aktuální", [this] { others_.insertBefore({.splfa = run_.dat}); })
                .key(Qt::Key_Insert)
                .returnsFocus(),
            iconButton("dash-lg", "Vymazat aktuální řádek", [this] { others_.remove(); })
                .key(Qt::CTRL | Qt::Key_Delete)
                .returnsFocus(),
            iconButton("folder2-open", "Nahrání úhrad ze souboru (PKB).", [this] { loadFile(); }),
            iconButton("save", "Uložení úhrad do souboru (PKB).", [this] { saveFile(); }), gap(),
            button("Uložit jako vzor", [this] { saveTemplate(); }).returnsFocus(),
            button("V Z O R Y", [this] { insertTemplate(); }).returnsFocus());
    }

    // Gives the preparation date to the other payments with an amount; rows with zero are left
    // alone. The edits form one transaction, so either all of them are stored or none.
    void datesToAll()
    {
        books_.transaction([this] {
            for (const Uhradyo& row : books_.uhradyo.where(Uhradyo::Zbyfa != Decimal(0)).rows())
                books_.uhradyo.edit(row, [this](Uhradyo& stored) { stored.splfa = run_.dat; });
        });
        // The rows were changed in the table behind the grid, which has to read them again to show
        // the new dates.
        others_.reload();
    }

    void loadFile()
    {
        const auto path = pickFile(books_, {.title = "Vyberte soubor příkaz…:",
                                            .types = {"PKB"},
                                            .nameCaption = "Vyberte soubor příkaz…:",
                                            .buttonCaption = "Načti"});
        if (!path)
            return;
        // The file is read before loadPkb begins, so a file that cannot be read has not touched
        // the payments.
        loadPkb(books_, readPkb(*path), run_.dat);
        others_.reload();
        others_.first();
    }

    void saveFile()
    {
        // The question below asks before a file is replaced.
        const auto path = pickNewFile(books_, {.title = "Vyberte soubor příkaz…:",
                                               .types = {"PKB"},
                                               .nameCaption = "Vyberte soubor příkaz…:",
                                               .buttonCaption = "Ulož",
                                               .asksToReplace = false});
        if (!path)
            return;
        // The suffix is added before the test for an existing file, so the question is about the
        // file that will really be written: "unor" becomes "unor.pkb", while a name that already
        // has a suffix is kept.
        QString file = *path;
        if (QFileInfo(file).suffix().isEmpty())
            file += ".pkb";
        if (QFileInfo::exists(file) && !jistota(books_, "Soubor " + file + " již existuje. Přepsat ?")) {
            oznam(books_, "Platby NEBYLY uloženy do souboru !");
            return;
        }
        refusingFileErrors([&] { savePkb(file, books_.uhradyo.rows()); });
        oznam(books_, "Platby byly uloženy do souboru " + file);
    }

    void saveTemplate()
    {
        // Does nothing without a current row, and then does not ask either.
        const auto row = others_.current();
        if (row && jistota(books_, "Uložit platbu jako vzor ?", true))
            saveAsTemplate(books_, *row);
    }

    void insertTemplate()
    {
        // Leaving the list of templates without a choice adds nothing. A chosen one becomes a new
        // payment dated by the run, appended to the table, and the cursor goes to it at the end of
        // the reloaded grid.
        if (const auto pattern = uhradyk(books_)) {
            books_.uhradyo.append(paymentOf(*pattern, run_.dat));
            others_.reload();
            others_.last();
        }
    }

    void foreignPage()
    {
        foreign_.editable().lines(12).background(
            [](const PrikCm& row) { return row.ano == "A" ? marks::cyan : QColor(); });
        // The filter is set before the partners are loaded below. chosenPartner answers 0 for a
        // list that is still empty, so nothing is filtered by partner until then.
        foreign_.filter([this](const PrikCm& row) { return shownForeign(row); });
        // One handler serves the click, Space and Enter. It gets the whole run and not just the
        // row, unlike typing, which changes the letter and then recounts.
        const auto mark = [this](PrikCm& row) { clickForeignMark(run_, row); };
        foreign_.column("A", PrikCm::Ano)
            .upper()
            .onChange([this](PrikCm& row) {
                // A typed letter other than A becomes N, so the column holds just these two after
                // typing.
                row.ano = row.ano == "A" ? "A" : "N";
                recountForeign(run_);
            })
            .onClick(mark)
            .onKey(Qt::Key_Space, mark)
            .onKey(Qt::Key_Return, mark);
        foreign_.column("Datum", PrikCm::Datfa);
        // A merged payment pays what its invoices are ordered for, and they are recorded by those amounts.
        foreign_.column("Částka", PrikCm::Zbyfam)
            .editableIf([](const PrikCm& row) { return row.pl_faktury.isEmpty(); })
            .onLeave([this](PrikCm&) { recountForeign(run_); });
        foreign_.column("Měna", PrikCm::Menafa).readOnly();
        foreign_.column("Var.symbol", PrikCm::Cisfa).range(0, largestSymbol);
        foreign_.column("Původně", PrikCm::Casmfa).readOnly();
        foreign_.column("SWIFT kód", PrikCm::PlSwift);
        foreign_.column("Účet", PrikCm::PlUcet);
        foreign_.column("Dodavatel", PrikCm::Ad1fa).readOnly();
        foreign_.column("Účel platby", PrikCm::Ad2fa).readOnly();
        foreign_.column("St.kód", PrikCm::PlStatk);
        foreign_.column("Země", PrikCm::PlZemep);
        foreign_.column("Zem.b.", PrikCm::PlZemeb);
        foreign_.column("Var.s. připojených faktur", PrikCm::PlVsymb);
        form_.row(foreign_);

        // Built from the foreign payments of the run. The list must stay in the order of the
        // choices shown, as filterChoice_ is a place in it.
        partners_ = partnerFilter(books_, run_.foreign);
        Choices filter;
        for (const PartnerChoice& partner : partners_)
            filter.push_back(partner.name);
        Choices exports;
        for (const ExportEntry& entry : run_.poleexp2)
            exports.push_back(entry.text);
        form_.row("Celková částka v cizí měně:", total(shown([this] { return run_.sumfakt_cm; })));
        form_.row("Filtr:", list(filterChoice_, filter).onChange([this] { choosePartner(); }),
                  button("spojit vybrané", [this] {
                      merge();
                  }).enabledIf([this] {
                        // Merging is open only past the first entry of the filter, so that it
                        // works on the payments of one partner.
                        return filterChoice_ > 1;
                    }).returnsFocus());
        form_.row("Export:", list(run_.nexport2, exports), button("Generovat", [this] { generate(); }).returnsFocus(),
                  gap(), button("opis vybraných", [this] { printForeign(); }).returnsFocus());
    }

    // The number of the partner chosen in the filter. A choice outside the list gives 0, which
    // shownForeign takes as all partners.
    qint64 chosenPartner() const
    {
        return filterChoice_ >= 1 && filterChoice_ <= std::ssize(partners_) ? partners_[filterChoice_ - 1].number : 0;
    }

    // Rows with pl_hromadne set stay hidden whatever partner is chosen; the others are shown when
    // no partner is chosen or theirs is.
    bool shownForeign(const PrikCm& row) const
    {
        return !row.pl_hromadne && (chosenPartner() == 0 || row.cfmfa == chosenPartner());
    }

    void choosePartner()
    {
        // The test is the same as at the start but now reads the new choice. The cursor goes to
        // the first row because the current one may have been filtered out.
        foreign_.filter([this](const PrikCm& row) { return shownForeign(row); });
        foreign_.first();
    }

    void merge()
    {
        // Merging changes the list of the run itself, so the grid is read again afterwards.
        mergeForeign(run_, chosenPartner());
        foreign_.reload();
    }

    void generate()
    {
        // The foreign invoices are marked by the time this is true. M tells the caller so, and it
        // ends without recording the domestic orders. When false, the form stays open with the run
        // as it was left.
        if (exportForeign(books_, run_)) {
            run_.dotaz = u'M';
            form_.confirm();
        }
    }

    void printForeign()
    {
        const std::vector<PrikCm> rows = copiedForeign(run_);
        tiskw(books_, "r1pfakt_cm", Dataset::of(rows));
    }

    // A confirmed export closes the form with A, on which the caller records the orders while the
    // run still holds the locks.
    void exportNow()
    {
        if (exportPayments(books_, run_)) {
            run_.dotaz = u'A';
            form_.confirm();
            return;
        }
        // The export locks the marked invoices before it lists them, and they may have changed
        // since they were read, so after a failed or refused export the grid shows them afresh.
        invoices_.reload();
    }

    void printSums()
    {
        // The map keeps the dates in ascending order, so the rows need no sorting. Payments of 100
        // and 250 on one day and 40 on the next give two rows: 2 payments of 350, then 1 of 40.
        std::map<QDate, Pom> byDate;
        for (const Uhradyo& payment : paymentList(run_, books_.uhradyo.rows())) {
            Pom& day = byDate[payment.splfa];
            day.splfa = payment.splfa;
            ++day.pocet;
            day.zbyfa += payment.zbyfa;
        }
        std::vector<Pom> rows;
        for (const auto& [date, day] : byDate)
            rows.push_back(day);
        tiskw(books_, "r0pfakt", Dataset::of(rows), {{"dat", run_.dat}});
    }

    void printList()
    {
        // The list is a copy, so sorting it by date for the print changes neither the run nor the
        // table. Payments of one date keep their order.
        std::vector<Uhradyo> rows = paymentList(run_, books_.uhradyo.rows());
        std::ranges::stable_sort(rows, {}, &Uhradyo::splfa);
        tiskw(books_, "r1pfakt", Dataset::of(rows), {{"dat", run_.dat}});
    }

    void askToLeave()
    {
        // Only a "yes" is meant to end the form, with the answer blank; the caller then reports
        // the invoices as left unpaid.
        if (!jistota(books_, "Ukončit zadávání příkazů k úhradě ?"))
            stay();
        run_.dotaz = u' ';
    }

    Books& books_;
    PaymentRun& run_;
    Form form_{books_, "Příprava příkazů k úhradě"};
    Page page_ = Page::Invoices;
    // The invoices are read through candidateRows in blocks as the user scrolls, so a long list
    // does not have to be loaded to open the form.
    const Grid<Prikazyf> invoices_{candidateRows(run_.invoices)};
    const Grid<Uhradyo> others_{books_.uhradyo};
    const Grid<PrikCm> foreign_{run_.foreign};
    std::vector<PartnerChoice> partners_;
    // Counted from 1 like the other choices, so the first entry of the filter is chosen at the
    // start.
    int filterChoice_ = 1;
    /// The mark was typed just before Enter, which then only moves on.
    bool typed_ = false;
};

} // namespace

// Returns when the form closes. The result is not returned but left in the run, in dotaz and the
// held locks.
void showRun(Books& books, PaymentRun& run)
{
    RunForm(books, run).show();
}

} // namespace obrix::payorders
