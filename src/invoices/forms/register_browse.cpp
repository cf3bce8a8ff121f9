/*
 * Shows the stored invoices of one side, issued or received, in a full-screen grid with a filter,
 * a print and buttons that act on the current invoice. `showRegister` builds a browse object for
 * one visit, and its `run` fills the grid, places it at the open period and hands it to the form.
 * The side decides the extra filter conditions, columns and buttons. Buttons that pass an invoice
 * to a job do so through `onCurrent`, which reads the record again first. The filter dialog and
 * the print work from the same filter object.
 */
#include "invoices/forms/register_browse.h"

#include "framework/data/access.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/printing.h"
#include "invoices/forms/invoice_book.h"
#include "invoices/forms/invoice_note_forms.h"
#include "invoices/forms/invoice_repair_form.h"
#include "invoices/forms/saldo_return_form.h"
#include "invoices/rules/invoice_notes.h"
#include "invoices/rules/register_view.h"
#include "posting/forms/cards.h"
#include "posting/forms/correction_form.h"
#include "posting/forms/repair_mode.h"
#include "posting/forms/vat_dialogs.h"
#include "posting/rules/book.h"

namespace obrix::invoices {

using namespace ui;

namespace {

namespace colours {
inline constexpr QColor atCourt{128, 128, 192}, verified{192, 255, 192}, unverified{255, 192, 192};
}

Filter<Faktury> registerFilter(Books& books, bool isIssued)
{
    // The dates of a condition start at the calendar's day, whatever the working date.
    const QDate today = books.station.clock.today();
    Filter<Faktury> filter{{"Období", Faktury::Obdfa, "9999/99", books.dod.row().dobd},
                           {"Druh", Faktury::Drufa, "!!"},
                           {"IČO", Faktury::Icofa, "99999999"},
                           {"Č.partnera", Faktury::Cfmfa, "9999999999"},
                           {"Náz.partn.", Faktury::Ad1fa},
                           {"Popis", Faktury::Ad2fa},
                           {"Částka", Faktury::Casfa, "999999999.99"},
                           {"Var.symb.", Faktury::Cisfa, "9999999999"},
                           {"D.splatn.", Faktury::Datfa, {}, today},
                           {"D.příj.", Faktury::Prifa, {}, today},
                           {"D.příkazu", Faktury::Splfa, {}, today},
                           {"Bank.účet", Faktury::Uctfa},
                           {"Uhrazená", Faktury::Zrufa},
                           {"Zakázka", Faktury::Zakfa, "!!!!!!!!!!"}};
    // Apart from the amount, these conditions stand on fields that the grid, too, shows or paints
    // only for issued invoices.
    if (isIssued) {
        // A settled invoice is left out even when `u_soudu` is set, in step with the grid, where
        // `paymentState` tests `zrufa` first.
        filter.anapln({"U soudu", [](const Faktury& invoice) { return !invoice.zrufa && invoice.u_soudu; }});
        filter.anapln({"Blok pohledávek", Faktury::Blok, "!!"});
        filter.anapln({"Poznámka k pohled.", Faktury::Pozn});
        // A `dobropis` of 0 counts as unverified here as well as 1: an invoice of -500.00 with 0
        // passes this condition, though the grid colours only 1 and 2. With 2 it passes the next
        // condition instead, and an invoice of 500.00 passes neither.
        filter.anapln(
            {"Neověř.dobropisy", [](const Faktury& invoice) { return invoice.casfa < 0 && invoice.dobropis < 2; }});
        filter.anapln(
            {"Ověř.dobropisy", [](const Faktury& invoice) { return invoice.casfa < 0 && invoice.dobropis == 2; }});
    }
    return filter;
}

// The handlers of the grid and of the form hold `this`, so an object of this class must neither
// move nor end before `run` returns.
class RegisterBrowse {
public:
    // `side` must not be empty, since its first character picks the right to check. Members are
    // initialised in the order of their declaration, so `isIssued_` has to stay declared above
    // `filter_`, which is built from it.
    RegisterBrowse(Books& books, const QString& side)
        : books_(books), side_(side), company_(books.dod.row()),
          isIssued_(posting::bookOfSide(side) == posting::Book::Customers),
          mayWork_(grants(books.station.rights, side.front(), 'U')),
          grid_(books.faktury.where(invoicesOfSide(books, side))), filter_(registerFilter(books, isIssued_)),
          blocks_(blockCodes(books))
    {}

    void run()
    {
        addColumns();
        // Each side keeps its layout under a name of its own, because the two sides do not have
        // the same columns.
        grid_.remembersLayout(books_, "hledfa", isIssued_ ? "HLEDFAO" : "HLEDFAD").onChoose([this] { card(); });
        // The open period is that of this side's book, so customers and suppliers can start at
        // different periods.
        grid_.seek(Faktury::Obdfa == posting::openPeriodOf(posting::bookOfSide(side_))(company_));

        Form form(books_, isIssued_ ? "ODBĚRATELÉ - hledání faktur" : "DODAVATELÉ - hledání faktur");
        form.fillScreen();
        form.row(grid_);
        addButtons(form);
        form.run();
    }

private:
    void addColumns()
    {
        const QString amount = "999 999 999.99";
        // A default `QColor` gives the cell no colour of its own. A settled invoice therefore
        // stays plain, an unsettled issued one with `u_soudu` gets the court colour, and the
        // remaining unsettled ones are blue. The side is copied into the lambda, because the
        // columns use it after this method has returned.
        const auto paymentState = [isIssued = isIssued_](const Faktury& invoice) {
            if (invoice.zrufa)
                return QColor();
            return isIssued && invoice.u_soudu ? colours::atCourt : marks::blue;
        };
        const auto supplementary = [](const Faktury& invoice) { return invoice.ddpriz == 2 ? marks::red : QColor(); };
        // Two signs share this column: the mark stands for a `ddpriz` above 0, the red text for 2
        // alone. An invoice with 1 is thus marked but keeps the ordinary text colour.
        grid_.column("Období", Faktury::Obdfa, "9999/99")
            .sortsByRecordNumber()
            .markIf(Faktury::Ddpriz > 0)
            .textColour(supplementary);
        grid_.column("DR", Faktury::Drufa, "!!").sortable();
        grid_.column("Sb.č.", Faktury::Sbofa, "999999").sortable();
        grid_.column("Dat.př.", Faktury::Prifa);
        grid_.column("Částka v Kč", Faktury::Casfa, amount);
        grid_.column("Var.symbol", Faktury::Cisfa, "9999999999").sortable().background(paymentState);
        grid_.column("Název partnera", Faktury::Ad1fa).background(paymentState);
        partnerColumn().background(paymentState);
        grid_.column("Popis", Faktury::Ad2fa).background(paymentState);
        grid_.column("Dat.spl.", Faktury::Datfa).background(paymentState);
        grid_.column("K úhradě v Kč", Faktury::Zbyfa, amount).background(paymentState);
        grid_.columns({{"U", Faktury::Zpufa, "!"},
                       {"P/B", Faktury::Ozbfa, "!!"},
                       {"Dokl.", Faktury::Cvufa, "999999"},
                       {"Dat.zapl.", Faktury::Zplfa},
                       {"Částka v CM", Faktury::Casmfa, amount},
                       {"Měna", Faktury::Menafa, "!!!"}});
        quiet(grid_.column("Poznámka", Faktury::Tip).chars(24));
        if (isIssued_) {
            // Only the double click gets a job here; Enter keeps the empty handler from `quiet`,
            // so it neither writes a block nor opens the card. `block_` is read at the moment of
            // the click, so the block chosen last is the one written.
            quiet(grid_.column("Bl.", Faktury::Blok)).onDoubleClick([this](Faktury& invoice) {
                storeBlock(books_, invoice, block_);
                // The shown row changes only after the store, so a store that throws leaves the
                // old block on the screen.
                invoice.blok = block_;
            });
            quiet(grid_.column("Pozn.-pohled.", Faktury::Pozn).chars(30));
            const auto creditNote = [](const Faktury& invoice) {
                return invoice.dobropis == 2   ? colours::verified
                       : invoice.dobropis == 1 ? colours::unverified
                                               : QColor();
            };
            quiet(grid_.column("Dob.", Faktury::Dobropis).background(creditNote)).onRightClick([](Faktury&) {});
            quiet(grid_.column("Dobrop.d.", Faktury::DobropD).background(creditNote)).onRightClick([](Faktury&) {});
            grid_.column("Var.s.2", Faktury::Vars2);
        } else {
            // A zero period is left blank, and the text turns red by the same rule as in the first
            // column.
            quiet(grid_.column("DD-období", Faktury::Ddobdfa, "9999/99").blankZero().textColour(supplementary));
        }
    }

    GridColumn<Faktury> partnerColumn()
    {
        // Each side has its own setting for naming partners by `icofa` or by `cfmfa`, so the two
        // registers of one company can differ. The column is returned so that the caller can add
        // the payment colour.
        const bool byIco = isIssued_ ? company_.of_ico : company_.df_ico;
        if (byIco)
            return grid_.column(isIssued_ ? "IČO odběr." : "IČO dodav.", Faktury::Icofa, "9999999999");
        return grid_.column(isIssued_ ? "Č.odběratele" : "Č.dodavatele", Faktury::Cfmfa, "9999999999");
    }

    /// A column in which Enter and a double click do not open the card.
    static GridColumn<Faktury> quiet(const GridColumn<Faktury>& column)
    {
        // These empty handlers stand in for the grid's `onChoose` in this column. The caller can
        // still give the returned column a double click of its own.
        return column.onDoubleClick([](Faktury&) {}).onKey(Qt::Key_Return, [](Faktury&) {});
    }

    void addButtons(Form& form)
    {
        const auto action = [](const QString& text, const QString& tip, Hook hook) {
            return button(text, std::move(hook)).tip(tip).returnsFocus();
        };
        // Puts two conditions on a job: its button is enabled only with the right 'U' for this
        // side, and the job runs only when the current record can still be read.
        const auto work = [&](const QString& text, const QString& tip, std::function<void(const Faktury&)> job) {
            return action(text, tip, onCurrent(std::move(job))).enabledIf(mayWork_);
        };
        const posting::RepairMode repairs(books_, side_.front(), isIssued_ ? "odběratelích" : "dodavatelích", "HLEDFA");
        Choices blocks;
        // A blank code is listed as a space so that the entry has a text, while its value stays
        // the empty code.
        for (const QString& code : blocks_)
            blocks.push_back({code.isEmpty() ? QString(" ") : code, code});

        form.buttons(
            action("info", "Zobrazit detailní informace o faktuře", [this] { card(); }),
            action("filtr", "Zadat podmínku pro zobrazení", [this] { grid_.askFilter(books_, filter_); }),
            iconButton("x-circle", "Zrušit filtr", [this] { clearFilter(); }).returnsFocus(),
            action("tisk", "Opsat aktuální výběr ze sborníku faktur", [this] { print(); }),
            work("oprava", "Opravit údaje o DPH",
                 [this](const Faktury& invoice) {
                     posting::correctVat(books_, invoice, posting::ReverseChargeRecords::Offered);
                 }),
            work("konta", "Zobrazit zaúčtování dokladu", [this](const Faktury& invoice) { showLines(invoice); }),
            work("do salda", "Vrácení uhrazené faktury zpět do saldokonta",
                 [this](const Faktury& invoice) { returnInvoiceToSaldo(books_, invoice); }),
            work("saldo", "Zobrazit zaúčtování dokladu v saldokontu",
                 [this](const Faktury& invoice) {
                     posting::opruct(books_, posting::CorrectedDocument::saldoOf(books_, invoice));
                 }),
            work("dobropis", "Odsouhlasení dobropisů",
                 [this](const Faktury& invoice) { ods_dobropis(books_, invoice); })
                .visibleIf(isIssued_),
            action("pozn.", "Zápis a oprava poznámek",
                   onCurrent([this](const Faktury& invoice) { pozn_fa(books_, invoice); })),
            repairs.repairButton(onCurrent([this](const Faktury& invoice) { repairInvoice(books_, invoice); }))
                .tip("Oprava údajů na faktuře"),
            gap(), caption("Nastavit blok:").visibleIf(isIssued_),
            list(block_, blocks).named("Nastavit blok").visibleIf(isIssued_),
            repairs.closeButton().tip("Zpět do základní nabídky"));
    }

    /// No value without a current row, or when another station has deleted it.
    std::optional<Faktury> storedCurrent() const
    {
        // The grid's row can be out of date, so only its record number is used, and the invoice is
        // read again. If the grid stands on record 120 and another station has deleted that
        // record, the result is empty.
        const auto listed = grid_.current();
        const auto stored = listed ? std::optional(books_.faktury.read(listed->recno)) : std::nullopt;
        return stored && !stored->deleted ? stored : std::nullopt;
    }

    Hook onCurrent(std::function<void(const Faktury&)> job) const
    {
        // The job is moved into the hook, because the parameter is gone by the time of the click.
        // Without a usable invoice the click does nothing and shows no message.
        return [this, job = std::move(job)] {
            if (const auto invoice = storedCurrent())
                job(*invoice);
        };
    }

    // The card is given the grid rather than one invoice, so it does not pass through `onCurrent`.
    void card() { posting::infofa(books_, grid_); }

    void clearFilter()
    {
        // Both have to be cleared: the grid decides what is shown, while `print` and `podmp` read
        // `filter_`. Clearing the grid alone would leave the print narrowed by a condition that
        // the screen no longer applies.
        filter_.clear();
        grid_.filter({});
    }

    /// The condition as the print names it: always the side's, and the user's when there is one.
    QString podmp() const
    {
        // The comparison relies on "Vše" being exactly the text of a filter without conditions.
        // The brackets hold a compound condition together after the side's own.
        const QString chosen = filter_.podmp();
        return chosen == "Vše" ? sideText(side_) : sideText(side_) + " A ZÁROVEŇ (" + chosen + ")";
    }

    void print()
    {
        // The side's invoices are queried again and narrowed by `filter_`, so the print does not
        // depend on the rows or the order that the grid holds.
        printInvoiceList(books_, side_, filter_.rows(books_.faktury.where(invoicesOfSide(books_, side_))), podmp());
    }

    void showLines(const Faktury& invoice)
    {
        // The advance is tested first, so that an unposted advance invoice gets the reason that
        // belongs to it and not the general message below.
        if (invoice.zalohova)
            throw Refusal("Zálohová faktura se neúčtuje.");
        if (!invoice.zucfa)
            throw Refusal("Faktura není zaúčtovaná.");
        posting::opruct(books_, posting::CorrectedDocument::of(books_, invoice));
    }

    Books& books_;
    const QString side_;
    // A copy taken at the opening, so the period sought and the choice of partner column rest on
    // the same state of the company row.
    const Dod company_;
    const bool isIssued_;
    const bool mayWork_;
    Grid<Faktury> grid_;
    Filter<Faktury> filter_;
    const QStringList blocks_;
    /// The block that a double click in "Bl." writes.
    QString block_;
};

} // namespace

// The temporary lives to the end of the statement, and so through the whole of `run`, as its
// handlers need.
void showRegister(Books& books, const QString& side)
{
    RegisterBrowse(books, side).run();
}

} // namespace obrix::invoices
