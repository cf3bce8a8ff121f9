/*
 * Enters cash documents one after another: each is typed, posted if wanted, printed and saved, and
 * then the next takes its place in the same window. The boxes are bound to the entry, and a typed
 * amount triggers a recalculation of it. Posting opens the editor for the chosen kind and may
 * attach an invoice, which saving later turns into a pairing. The invoice and the pre-posting made
 * for it form one state and are dropped together. Saving checks everything again before it writes.
 */
#include "cash/forms/entry_form.h"

#include "cash/forms/bulk_form.h"
#include "cash/forms/receipt_printing.h"
#include "cash/forms/split_form.h"
#include "cash/forms/summary_form.h"
#include "cash/rules/entry_check.h"
#include "cash/rules/row_writer.h"
#include "cash/rules/split_document.h"
#include "framework/ui/forms.h"
#include "framework/values/text.h"
#include "masterdata/forms/boxes.h"
#include "posting/forms/invoice_picker.h"
#include "posting/forms/pairing.h"
#include "posting/forms/posting_editor.h"
#include "posting/forms/unit_choice.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/currency_units.h"

namespace obrix::cash {

using namespace ui;
using posting::Payment;

namespace {

/// The last movements of a desk.
void poslpo(Books& books, const QString& desk)
{
    // The amount column is computed through Payment, so it holds the figure in the document's
    // currency.
    const auto amount = [](const Pokladna& row) { return Payment::of(row).currencyAmount; };
    Form form(books, "Poslední pohyby");
    const Grid grid(books.pokladna.where(Pokladna::Oznpo == desk), {{"PO", Pokladna::Oznpo},
                                                                    {"Řádek", Pokladna::Cvupo, "999999"},
                                                                    {"Datum", Pokladna::Datpo},
                                                                    {"Částka", amount, "999 999 999.99"},
                                                                    {"Měna", Pokladna::Menapo},
                                                                    {"Popis", Pokladna::Nazpo}});
    grid.last();
    form.row(grid);
    form.buttons(closeButton());
    form.run();
}

Choices kindChoices(Books& books, const Pokl& desk)
{
    // The numeric value of Kind is the index here, so the names must stand in the order of the
    // enumeration. A kind inserted in the middle would shift the captions after it.
    static const char* const names[] = {"Faktura-úhrada",  "Daňový doklad", "Univerz. doklad",
                                        "Hromadná úhrada", "Souhnný výdej", "Rozepsaný doklad"};
    Choices choices;
    for (const Kind kind : kindsOffered(books.dod.row(), desk))
        choices.emplace_back(names[static_cast<int>(kind)], kind);
    return choices;
}

// Binds to the caller's variable by reference, so the amount must outlive the box.
Box amountBox(Decimal& amount)
{
    return number(amount, 12, 2).chars(15);
}

Box shownAmount(std::function<Decimal()> amount)
{
    return shown(std::move(amount)).chars(15);
}

/// One window serves the whole run, so that no key typed ahead is lost between two documents.
class EntryForm {
public:
    EntryForm(Books& books, CashEntry entry) : books_(books), entry_(std::move(entry)) {}

    void run()
    {
        form_.bind(document_);
        zvetsi("AVPOKLW", form_);
        headRow();
        form_.beside([&] {
            form_.section([&] { amountRows(); });
            form_.group("Daňový doklad:", [&] { vatRow(); });
        });
        form_.beside([&] {
            form_.section([&] { textRows(); }).enabledIf([this] { return !isRun(); });
            form_.row(posting::prePostingCaption(), posting::prePostingGrid(books_, entry_.doklad));
        });
        const auto showLast = [this] { poslpo(books_, entry_.desk.drupo); };
        form_.buttons(
            iconButton("clock-history", "Zobrazit poslední pohyby v pokladně", showLast).returnsFocus().tabStop(false),
            gap(), post_.captioned([this] { return postCaption(); }).tip("Zaúčtovat doklad").onEnter(started()),
            print_.icon("printer").tip("Vytisknout doklad na tiskárně").enabledIf(books_.dod.row().dtpd),
            save_.icon("check-lg").tip("Uložit doklad do pokladní knihy").key(Qt::CTRL | Qt::Key_Return),
            cancelButton("konec", [this] { confirmCancel(); }).tip("Návrat bez uložení"));
        form_.run();
    }

private:
    // Bulk and Summary documents are runs, whose amounts are built up from lines. Split also has
    // lines, but its amount can be typed as well, so hasLines is wider than isRun.
    bool is(Kind kind) const { return entry_.kind == kind; }
    bool isRun() const { return is(Kind::Bulk) || is(Kind::Summary); }
    bool hasLines() const { return isRun() || is(Kind::Split); }
    QString postCaption() const { return hasLines() ? "rozepsat" : is(Kind::InvoicePayment) ? "faktury" : "účtovat"; }
    // Attached to the rate, the receipt and the posting button. Reaching one of them means that
    // the head has been passed, so date and kind can take the focus again and be corrected.
    Hook started()
    {
        return [this] { skipsHead_ = false; };
    }

    void headRow()
    {
        // The period is that of the document, not of today: a date from another month is refused
        // on leaving the box if obdobi gives a different period for it.
        date_.focusIf([this] { return !skipsHead_; }).onLeave([this] {
            if (obdobi(document_.datpo) != document_.obdpo)
                throw Refusal(dateOutsidePeriod);
        });
        // Kinds with lines keep this box reachable even while the head is skipped. For a bulk
        // payment Enter goes straight to the lines, since both amount boxes are greyed.
        const Box kind = list(entry_.kind, kindChoices(books_, entry_.desk))
                             .focusIf([this] { return !skipsHead_ || hasLines(); })
                             .onChange([this](Key key) { kindChanged(key); })
                             .onLeave([this](Key key) {
                                 if (key == Key::Enter && is(Kind::Bulk))
                                     post_.press();
                             });
        form_.section([&] {
            form_.row(
                "Pokladna:", shown(entry_.desk.drupo).like(Pokl::Drupo), shown(entry_.desk.nazpo).like(Pokl::Nazpo),
                "Řádek číslo:", shown([this] { return entry_.rowNumber(); }).chars(6), "Dne:", date_, "Doklad:", kind);
        });
        form_.row(separator());
    }

    void amountRows()
    {
        const QString currency = document_.menapo;
        const bool isForeign = entry_.desk.cizmpo;
        const Box rate = rate_.enabledIf(isForeign).onEnter(started());
        const Box receipt = amountBox(document_.caspopm).enabledIf([this] { return !isRun(); }).onEnter(started());
        rate.onLeave([this] { entry_.recalculate(books_); });
        // Enter on a receipt that is not zero jumps to the rate and so passes the expense, which
        // amountLeft has just cleared. With a zero receipt the focus moves on normally, so that an
        // expense can be typed.
        receipt.onLeave([this, rate](Key key) {
            amountLeft(document_.caspopm, document_.caspovm);
            if (key == Key::Enter && !document_.caspopm.isZero())
                rate.focus();
        });
        // An overdrawn desk brings only a notice at this point, so the typed expense stays.
        // Summary documents keep this box open, although their receipt is greyed.
        expense_.enabledIf([this] { return !is(Kind::Bulk); }).onLeave([this] {
            amountLeft(document_.caspovm, document_.caspopm);
            if (!document_.caspovm.isZero() && entry_.balanceAfter() < 0)
                notice(books_, overdrawnDesk);
        });
        form_.row("Na počátku:", shownAmount([this] { return entry_.balanceBefore(); }), currency);
        form_.row("Příjem v " + currency, receipt, "Kč:", shownAmount([this] { return document_.caspop; }));
        form_.row("Výdej v " + currency, expense_, "Kč:", shownAmount([this] { return document_.caspov; }));
        form_.row(isForeign ? "Kurs Kč/" + currency : "Kurs", rate);
        form_.row("Na konci:", shownAmount([this] { return entry_.balanceAfter(); }), currency);
    }

    void vatRow()
    {
        // The kind follows the direction also while the block is greyed, so that it shows the kind that a tax
        // document would start from; only a tax document stores it.
        form_.row(posting::fmdane(
                      books_, document_.vat(),
                      {[this] { return entry_.amount(); }, [this] { return document_.caspop.isZero() ? "N" : "P"; }})
                      .enabledIf([this] { return is(Kind::Tax); }));
    }

    void textRows()
    {
        // A partner found by the company number typed is named by its own number.
        const auto takeName = [this](const std::optional<Afm>& partner) {
            // When no partner is found, the number and name already in the document are left
            // alone.
            if (!partner)
                return;
            document_.cfmpo = partner->fcis;
            document_.nazpo = partner->fna1;
        };
        form_.row("Partner:", masterdata::cfm(books_, document_.cfmpo, takeName));
        form_.row("", text(document_.nazpo).named("Název partnera"));
        form_.row("Popis:", text(document_.naz2po));
        form_.row("Číslo (Var.s.):", number(document_.cispo).enabledIf([this] { return !is(Kind::Split); }));
    }

    // A document moves money one way only. If 500 is typed as a receipt over an expense of 200,
    // the expense becomes 0; leaving a box at zero does not touch the other amount. The
    // recalculation runs in both cases.
    void amountLeft(const Decimal& typed, Decimal& other)
    {
        if (!typed.isZero())
            other = 0;
        entry_.recalculate(books_);
    }

    // Both go together: a pre-posting proposed for an invoice makes no sense without it, and a
    // leftover invoice would make save() pair the document.
    void dropPosting()
    {
        entry_.doklad.clear();
        invoice_.reset();
    }

    void kindChanged(Key key)
    {
        // What stands for a pairing must not be posted without it, and only these two kinds take any other.
        if (invoice_ || !(is(Kind::Tax) || is(Kind::Universal)))
            dropPosting();
        // Only the expense survives, as a negative movement: an expense of 300 becomes -300, and a
        // document that had just a receipt falls to zero.
        if (is(Kind::Summary))
            entry_.setMovement(books_, -document_.caspovm);
        // The arrows merely step through the kinds, so no editor opens until the choice is made in
        // another way.
        if (key == Key::Up || key == Key::Down)
            return;
        if (is(Kind::Bulk))
            post_.press();
        else if (is(Kind::Summary))
            expense_.focus();
    }

    // A pre-posting that no longer fits the entry is dropped first, and an invoice payment starts
    // its choice afresh each time. Kinds with lines open their editor even without an amount,
    // because the lines can supply it; the others return at once, leaving the focus where it is.
    void post()
    {
        if (!entry_.prePostingFits() || is(Kind::InvoicePayment))
            dropPosting();
        if (is(Kind::Bulk))
            avpoklh(books_, entry_.doklph, document_.naz2po);
        else if (is(Kind::Summary))
            avpokls(books_, entry_.doklps, document_.naz2po);
        else if (is(Kind::Split))
            split();
        else if (!entry_.hasAmount())
            return;
        else if (is(Kind::InvoicePayment))
            chooseInvoice();
        else
            posting::reviewPrePosting(books_, entry_.doklad, proposal());
        // The lines may have changed in the editor, so the amount is brought in line with them
        // before a receipt can be printed.
        entry_.takeAmountFromLines(books_);
        // The focus passes a greyed button for the next one.
        print_.focus();
    }

    // Builds the payment from the entry as it stands now, so amount and partner must be filled in
    // before the call. The target is given only when an invoice has been chosen.
    posting::PrePosting proposal(const std::optional<posting::Allocation>& target = {})
    {
        const Payment payment = Payment::of(entry_.row());
        return prePostPayment(books_, payment, payment.amount, target);
    }

    void chooseInvoice()
    {
        auto chosen = posting::hlefakt(books_, document_.cispo, document_.caspop.isZero() ? "D" : "O");
        // post() has already dropped any earlier pairing, so leaving the picker without a choice
        // means that the document has none.
        if (!chosen)
            return;
        const Faktury& invoice = chosen->invoice;
        // The invoice only fills gaps: a partner number or name already typed is kept.
        if (document_.cfmpo == 0)
            document_.cfmpo = invoice.cfmfa;
        if (document_.nazpo.isEmpty())
            document_.nazpo = invoice.ad1fa;
        // A refusal here leaves the document unpaired, but the partner details filled in above
        // remain.
        if (!periodsAllowPairing(books_, posting::Book::Cash, invoice))
            return;
        entry_.doklad = proposal(posting::Allocation{invoice.anufa, invoice.strfa});
        // The move must come last, because the local invoice reference points into chosen and the
        // proposal still reads it.
        invoice_ = std::move(chosen);
    }

    void split()
    {
        std::vector<Doklpr>& lines = entry_.doklpr;
        avpoklr(books_, lines, entry_.movement());
        renumber(lines);
        const Decimal total = totalOf(lines);
        const QString question = "Opravit celkovou částku dokladu na " + total.grouped() + " ?";
        // With no amount typed the total is taken silently. With 1000 typed and lines of 1200 the
        // user is asked, and an answer of no leaves the 1000 here.
        if (total != entry_.movement() && (!entry_.hasAmount() || jistota(books_, question)))
            entry_.setMovement(books_, total);
    }

    void print()
    {
        // Printing does not save. A document without an amount prints nothing, but the focus still
        // moves on to saving.
        entry_.takeAmountFromLines(books_);
        if (entry_.hasAmount())
            printReceipt(books_, receiptOf(books_.station, entry_), Printing::AtOnce);
        save_.focus();
    }

    void verify()
    {
        // The desk is read afresh, so the checks use its present state and not the one from when
        // the entry was opened.
        entry_.desk = requireDesk(books_, entry_.desk.drupo);
        entry_.takeAmountFromLines(books_);
        const auto fault = checkEntry(books_, entry_);
        if (!fault)
            return;
        // Back to the box, so that it is typed again without the mouse.
        if (fault->box == EntryBox::Date)
            date_.focus();
        else if (fault->box == EntryBox::Expense)
            expense_.focus();
        else if (fault->box == EntryBox::Rate)
            rate_.focus();
        // Thrown after the focus has been set. A fault that belongs to none of these three boxes
        // leaves the focus alone.
        throw fault->refusal;
    }

    void save()
    {
        verify();
        // Set inside the callback and read after it: it turns false when the pairing is not
        // decided, in which case nothing has been written.
        bool stored = true;
        posting::retakingUnits(
            [&] {
                // A document with an invoice is stored by vstpoklf together with its settlement,
                // under the locks that came with the decision; one without takes the plain path.
                if (!invoice_)
                    storeEntry(books_, entry_);
                else if (const auto decision =
                             posting::decidePairing(books_, Payment::of(entry_.row()), invoice_->invoice))
                    vstpoklf(books_, entry_, invoice_->invoice, decision->settlement, decision->locks);
                else
                    stored = false;
            },
            [&] { entry_.takeUnits(books_); });
        // The entry stays in the window with its invoice, so it can be corrected or saved again.
        if (!stored)
            return;
        // Cleared before the next document comes in, which would otherwise be paired with this
        // invoice.
        invoice_.reset();
        // Assigned in place and not rebuilt elsewhere, because document_ and the boxes refer to
        // the memory of this very entry.
        entry_ = entry_.next(books_);
        skipsHead_ = !skipsHead_;
        // After a first save the flag is true, so the date declines the focus and it passes on
        // towards the amounts.
        date_.focus();
    }

    // An entry without an amount closes without a question. Otherwise an answer of no keeps the
    // window open.
    void confirmCancel()
    {
        if (entry_.hasAmount() && !jistota(books_, "Zrušit tento pokladní doklad ?"))
            stay();
    }

    // The order of these members matters, since they are initialised as declared: document_ refers
    // into entry_, the boxes bind to document_, and the form comes after the boxes and buttons
    // that it shows.
    Books& books_;
    CashEntry entry_;
    Pokladna& document_ = entry_.document;
    std::optional<posting::ChosenInvoice> invoice_;
    /// A further document starts at its amount, since date and kind seldom change.
    bool skipsHead_ = false;
    const Box date_ = date(document_.datpo);
    const Box expense_ = amountBox(document_.caspovm);
    const Box rate_ = number(document_.kurspo, 9, 3).chars(15);
    const Button post_ = button("rozepsat", [this] { post(); });
    const Button print_ = button("doklad", [this] { print(); });
    const Button save_ = button("uložit", [this] { save(); });
    Form form_{books_, "POKLADNA - Zadání pokladního dokladu"};
};

} // namespace

std::optional<Pokl> vyberp(Books& books)
{
    return posting::chooseUnit(books, "Výběr pokladny", "Pokladna:", books.pokl, Pokl::Drupo, Pokl::Nazpo);
}

// The entry is moved into the form, which works on its own copy; the caller does not see the later
// documents of the run.
void avpoklw(Books& books, CashEntry entry)
{
    EntryForm(books, std::move(entry)).run();
}

} // namespace obrix::cash
