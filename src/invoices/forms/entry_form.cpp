/*
 * Edits one invoice in a form and returns the saved row, or nothing when the form is cancelled.
 * The boxes are bound directly to the `Fakturyr` inside a `BufferedInvoice`, and leaving or
 * changing a box works out others: type, partner, dates, converted amount and number shown.
 * `confirm` then checks the invoice, raises its periods and saves it, and the row that comes back
 * from saving replaces the edited one. Settings of the company decide which boxes are open and
 * which date leads the period.
 */
#include "invoices/forms/entry_form.h"

#include "framework/ui/forms.h"
#include "framework/values/text.h"
#include "invoices/forms/entry_pickers.h"
#include "invoices/forms/template_bar.h"
#include "invoices/rules/buffer_reports.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/invoice_check.h"
#include "invoices/rules/register_numbers.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/jobs.h"
#include "masterdata/rules/partners.h"
#include "posting/forms/posting_editor.h"
#include "posting/forms/vat_control.h"
#include "posting/rules/currency_units.h"

namespace obrix::invoices {

using namespace ui;
using namespace masterdata;

namespace {

/// How far from today a date may lie without a question.
constexpr int usualDays = 60, usualSupplyDays = 30;

// One object serves one showing of the form. `invoice_` is the only state being edited; `row_` is
// a second name for the row inside it.
class EntryForm {
public:
    EntryForm(Books& books, const Buffer& buffer, BufferedInvoice invoice, RecordNumber before)
        : books_(books), buffer_(buffer), invoice_(std::move(invoice)), before_(before)
    {}

    std::optional<Fakturyr> run()
    {
        zvetsi("AVFAKTW", form_);
        form_.bind(row_);
        // Applied before the boxes are built, so the form opens with what the type brings. A row
        // whose type is not found is left as it is.
        if (const auto type = findType())
            takeType(row_, *type);
        showNumber();

        form_.beside([&] {
            form_.group("Faktura", [&] {
                headRows();
                partnerRows();
            });
            form_.group("Data a období", [&] { dateRows(); });
        });
        form_.group({}, [&] { amountRows(); });
        form_.beside([&] {
            form_.group("DPH", [&] { vatRows(); });
            form_.group("Předkontace", [&] { postingRows(); });
        });
        buttonRows();
        // After a successful save `row_` holds the row that `saveInvoice` returned, with its final
        // number.
        return form_.run() ? std::optional(row_) : std::nullopt;
    }

private:
    void headRows()
    {
        form_.row("Druh:", type_.enabledIf(!keepsType()), shown(row_.sbofa).named("Sb.číslo").visibleIf(isFixed_));

        const bool withCentre = books_.station.cfstr && company_.str_fa;
        const auto nameCentre = [this] { row_.stnfa = centreName(books_, row_.strfa); };
        form_.row("Středisko:", str(books_, row_.strfa, accountIf(takesCentre), nameCentre).enabledIf(withCentre),
                  shown(row_.stnfa).enabledIf(withCentre));

        const bool withJob = books_.station.cfzak && company_.zak_fa;
        const auto nameOfJob = [this] {
            return row_.zakfa.isEmpty() ? QString() : findJob(books_, row_.zakfa).value_or(Uzakaz{.znaz = "???"}).znaz;
        };
        form_.row("Zakázka", zak(books_, row_.zakfa, accountIf(takesJob)).visibleIf(withJob),
                  shown(nameOfJob).like(Uzakaz::Znaz).visibleIf(withJob));
        form_.row("Variabilní symbol:", number(row_.cisfa).onLeave([this] { warnOfSameSymbol(); }),
                  "Variabilní symbol 2:", text(row_.vars2).upper().enabledIf(!isReceived_ && company_.of_vs2));
    }

    void partnerRows()
    {
        const bool byIco = isReceived_ ? company_.por_df_ico : company_.por_of_ico;
        const Box partner = cfm(books_, row_.cfmfa, [this](const std::optional<Afm>& found) {
            // Taken over only when the partner found has exactly the number in the box, so another
            // one offered by the search does not overwrite the row.
            if (found && found->fcis == row_.cfmfa)
                takePartner(row_, *found);
        });
        const Box ico = cfm(books_, row_.icofa, [this](const std::optional<Afm>& found) {
            if (found)
                takePartner(row_, *found);
        });
        // The partner is entered by one of the two numbers; the other one follows from it.
        form_.row(isReceived_ ? "Dodavatel:" : "Odběratel:", partner.tabStop(!byIco).enabledIf(!byIco),
                  "IČ:", ico.tabStop(byIco).enabledIf(byIco));
        form_.row("Název:", text(row_.ad1fa), "Popis:", text(row_.ad2fa));
        form_.row("Účet:", text(row_.uctfa).upper().onEnter([this](Key key) { chooseBankAccount(key); }),
                  "Spec.s.:", number(row_.spefa));
    }

    void dateRows()
    {
        // For received invoices the VAT period follows the storing period, unless `df_ddobd` keeps
        // the two apart.
        const auto followPeriod = [this] {
            if (isReceived_ && !company_.df_ddobd)
                row_.ddobdfa = row_.obdfa;
        };
        form_.row(isReceived_ ? "Příjatá:" : "Odeslaná:", date(row_.prifa).onLeave([this] { leaveReceipt(); }));
        form_.row("DUZP:", date(row_.duzpfa).enabledIf(company_.duzp_fa).onLeave([this] { leaveSupply(); }));
        form_.row("Splatná:", date(row_.datfa).onLeave([this] { questionDate(row_.datfa, usualDays); }));
        // Open only while `duzp_fa` is off. With it on, the period is derived from the supply date
        // in `leaveSupply`.
        form_.row("Zaúčtovat až v období:", period(row_.obdfa).enabledIf(!company_.duzp_fa).onChange(followPeriod));
        // Out of the way of Enter, but within reach of the keys.
        form_.row(caption("Odpočet DPH:").accessKey(Qt::Key_D),
                  period(row_.ddobdfa).tabStop(false).visibleIf(isReceived_));
    }

    void amountRows()
    {
        const bool inCrowns = isTypedInCrowns(books_, buffer_);
        const auto isForeign = [this] { return row_.cizmfa; };
        const auto convert = [this] { convertAmount(books_, buffer_, invoice_); };
        // A currency chosen again is converted under the units the list gives it now.
        const auto takeRate = [this] {
            // The list's rate is rounded to three places: 25.1234 becomes 25.123.
            row_.kursfa = kurs_kc(books_, row_.menafa).round(3);
            invoice_.units.reset();
        };
        // The keys stop at the amount the user types: at this one when the buffer is not typed in
        // crowns, otherwise at the crown amount. An invoice without foreign currency always leads
        // to the crown amount.
        const Box foreign = number(row_.casmfa, 14, 2).focusIf([inCrowns] { return !inCrowns; });
        form_.row("Částka v cizí měně:", check(row_.cizmfa).tabStop(),
                  text(row_.menafa).upper().enabledIf(isForeign).onLeave(takeRate).onLeave(convert),
                  foreign.enabledIf(isForeign).onLeave(convert), "Kurs:", rate_.enabledIf(isForeign).onLeave(convert));

        const Box amount = number(row_.casfa, 12, 2).focusIf([this, inCrowns] { return inCrowns || !row_.cizmfa; });
        const auto isPaid = [this] { return isReceived_ && row_.plcfa; };
        const Box paidAmount = number(row_.cplfa, 12, 2).tabStop(false).enabledIf(isPaid);
        // The paid amount stands out of the way of Enter; ticking the box leads the keys into it.
        const Box paid = check(row_.plcfa).onChange([this, paidAmount] {
            // Ticking proposes the full amount, such as 1210.00 for an invoice of 1210.00, which
            // can then be lowered; unticking sets it back to zero.
            row_.cplfa = row_.plcfa ? row_.casfa : Decimal();
            if (row_.plcfa)
                paidAmount.focus();
        });
        form_.row("Částka:", amount.onLeave(convert), "Kč", "Placená:", paid.tabStop().enabledIf(isReceived_),
                  paidAmount);
    }

    void vatRows()
    {
        // Total, direction and switch are passed as functions, so the VAT part reads their values
        // when it needs them and not as they stood when the form was built.
        form_.row(posting::fmdane(books_, row_.vat(),
                                  {.total = [this] { return row_.casfa; },
                                   .direction = [this] { return QString(isReceived_ ? "N" : "P"); },
                                   .enabled = [this] { return books_.station.cfdph; },
                                   .reverseCharge = &invoice_.reverseCharge}));
    }

    void postingRows()
    {
        // `zalohova` swaps the two rows: an advance invoice shows only its account, any other only
        // the pre-posting lines.
        form_.row("Účet zálohy:", aucet(books_, row_.anufa).visibleIf([this] { return row_.zalohova; }));
        form_.row(posting::prePostingCaption(),
                  posting::prePostingGrid(books_, invoice_.lines).visibleIf([this] { return !row_.zalohova; }));
    }

    void buttonRows()
    {
        const Button save = okButton("uložit", [this] { confirm(); }).key(Qt::CTRL | Qt::Key_Return);
        // After the lines are reviewed the focus moves to saving, so the keyboard can go straight
        // on. The button is disabled for an advance invoice, which carries no lines.
        const Button post = button("účtovat", [this, save] {
            prePost();
            save.focus();
        });
        form_.buttons(label("Ctrl+ENTER ->ULOŽIT", TextStyle::Hint), gap(),
                      post.enabledIf([this] { return !row_.zalohova; }), save, cancelButton());
        // When the type may not change, the template bar is given that one type as its limit.
        const auto onlyType = keepsType() ? std::optional(row_.drufa) : std::nullopt;
        form_.row(separator());
        form_.row(templateBar(books_, buffer_.side, onlyType, invoice_, [this] { showNumber(); }));
    }

    Choices typeChoices() const
    {
        Choices types;
        for (const Drufakt& type : offeredTypes(books_, buffer_.side))
            types.push_back({type.drufa + " - " + type.nazfa, type.drufa});
        return types;
    }

    // Only a row already in the buffer, with a nonzero `recno`, keeps its type, and only where
    // numbers are fixed. A new row may still switch.
    bool keepsType() const { return isFixed_ && row_.recno != 0; }
    std::optional<Drufakt> findType() const { return books_.drufakt.find(Drufakt::Drufa == row_.drufa); }

    /// The account of the invoice's type, when that takes what the box holds.
    AccountSource accountIf(bool (*takes)(Books&, int))
    {
        // The type is looked up at each call because it can change while the form is open. The
        // result is 0 when `takes` rejects the account.
        return [this, takes] {
            const int account = findType().value_or(Drufakt{}).uctfa;
            return takes(books_, account) ? account : 0;
        };
    }

    void changeType()
    {
        const auto type = findType();
        // Thrown before anything is taken over, so an unknown type changes neither the other
        // fields nor the number shown.
        if (!type)
            throw Refusal("Chybný druh faktury.", Refusal::Style::Stop);
        takeType(row_, *type);
        showNumber();
    }

    /// Shows the fixed number that the invoice would get now.
    void showNumber()
    {
        // `std::exchange` stores the new number and hands over the old one for comparison.
        // `awaitsNumber_` was settled before the first number was shown, so the number goes on
        // being refreshed although `sbofa` is no longer 0.
        if (awaitsNumber_ && findType())
            tellOfNewNumber(std::exchange(row_.sbofa, RegisterNumbers(books_, buffer_).peek(row_)));
    }

    void tellOfNewNumber(int shownBefore) const
    {
        // The first number shown replaces 0 and is not announced. A change from 41 to 42 is, with
        // 42 in the message.
        if (shownBefore != 0 && shownBefore != row_.sbofa)
            oznam(books_, QString("Došlo ke změně sborníkového čísla na %1 !").arg(row_.sbofa));
    }

    void warnOfSameSymbol() const
    {
        if (!(isReceived_ ? company_.dvs_df : company_.dvs_of))
            return;
        QStringList lines;
        // A match without a period is listed as "Pořízení:", the others under their period.
        for (const SymbolPair& other : sameSymbol(books_, buffer_, row_))
            lines << (other.obdobi.isEmpty() ? "Pořízení:" : other.obdobi.toString()) + " " + other.adr1 + " na " +
                         other.castka.toString(2) + " Kč";
        if (!lines.isEmpty())
            warn(books_, "Faktura s tímto var.symbolem je již pořízena !\n" + lines.join(u'\n'), "ZQ-Obrix");
    }

    /// A partner's account is chosen, never typed into the box.
    void chooseBankAccount(Key key)
    {
        auto partner = row_.cfmfa == 0 ? std::nullopt : findPartner(books_, row_.cfmfa);
        if (!partner)
            return;
        row_.uctfa = avfaktu(books_, *partner, row_.uctfa);
        // The specific symbol belongs to the partner's own account `fuct`; any other account
        // chosen sets it to 0.
        row_.spefa = row_.uctfa == partner->fuct ? partner->fspe : 0;
        form_.moveOn(key);
    }

    void questionDate(QDate day, int days) const
    {
        // A day exactly at the limit passes: with 60 days, 60 raises no question and 61 does, in
        // the past as in the future. An empty date counts as 0 days and is not questioned.
        const bool isFar = std::abs(daysBetween(day, books_.station.clock.today()).value_or(0)) > days;
        if (isFar && !jistota(books_, "Chybné datum! POKRAČOVAT ?", true))
            stay();
    }

    void leaveReceipt()
    {
        questionDate(row_.prifa, usualDays);
        // The due date comes from the receipt date only when the supply date is not in use;
        // otherwise `leaveSupply` proposes it.
        if (!company_.duzp_fa)
            proposeDueDate(books_, row_, row_.prifa);
        proposeVatPeriod(books_, buffer_, row_);
    }

    void leaveSupply()
    {
        questionDate(row_.duzpfa, usualSupplyDays);
        const Period open = obdfakt(books_, buffer_, row_.drufa);
        // An empty date has no period: the invoice simply takes the open one.
        if (row_.duzpfa.isValid() && obdobi(row_.duzpfa) < open)
            oznam(books_, "Toto období je již uzavřeno !Faktura bude uložena do aktuálního období.");
        // The later of the two wins: with May open, a supply date in March gives May and one in
        // June gives June.
        row_.obdfa = std::max(obdobi(row_.duzpfa), open);
        if (!company_.df_ddobd)
            row_.ddobdfa = row_.obdfa;
        // Must come after the period is set, since the number is looked up from the row as it
        // stands.
        showNumber();
        proposeDueDate(books_, row_, row_.duzpfa);
    }

    void prePost()
    {
        // Lines of an invoice not yet pre-posted, or that fail `postsAmount`, are dropped first,
        // so the review does not start from them.
        if (!row_.muc || !postsAmount(buffer_, invoice_))
            dropPrePosting();
        const auto review = posting::reviewPrePosting(books_, invoice_.lines, proposedLines(books_, row_));
        // Cancelling leaves both flags alone; any other result sets them together, to true only
        // for `Saved`.
        if (review != posting::Review::Cancelled)
            row_.muc = row_.zucfa = review == posting::Review::Saved;
    }

    // The flags and the lines go together, so that no row claims a pre-posting it does not have.
    void dropPrePosting()
    {
        row_.muc = row_.zucfa = false;
        invoice_.lines.clear();
    }

    void verify() const
    {
        if (const auto fault = checkInvoice(books_, buffer_, invoice_)) {
            // Only type and rate faults move the focus; for each fault the refusal is thrown,
            // which ends the saving.
            if (fault->box == InvoiceBox::Type)
                type_.focus();
            else if (fault->box == InvoiceBox::Rate)
                rate_.focus();
            throw fault->refusal;
        }
        // A zero amount is allowed, but only after the user confirms it.
        if (row_.casfa.isZero() && !jistota(books_, "Uložit fakturu na 0,- Kč ?", true))
            stay();
    }

    // The order matters: the check comes first, an advance invoice then loses its lines, and the
    // periods are raised before the row is saved with them.
    void confirm()
    {
        verify();
        if (row_.zalohova)
            dropPrePosting();
        const RaisedPeriods raised = raisePeriods(books_, buffer_, row_);
        if (raised.storing)
            oznam(books_,
                  raised.vat ? "Opraveno období pro uložení faktur i pro DPH." : "Opraveno období pro uložení faktur.");
        else if (raised.vat)
            oznam(books_, "Opraveno období pro odpočet DPH.");
        try {
            // `saveInvoice` runs before the exchange, so if it throws, `row_` keeps what the user
            // typed. If the saved number differs from the one shown, the user is told.
            tellOfNewNumber(std::exchange(row_, saveInvoice(books_, buffer_, invoice_, before_)).sbofa);
        } catch (const Refusal& refusal) {
            // Units changed meanwhile: the form shows the amounts under those of the list now, to be saved again.
            // A paid amount that was the whole invoice follows it.
            if (refusal.text() == posting::currencyUnitsChanged) {
                // Has to be noted before the conversion changes `casfa`. With 2500.00 paid of
                // 2500.00 and a new amount of 2600.00, the paid amount becomes 2600.00 too; a part
                // payment stays as typed.
                const bool paidWhole = row_.plcfa && row_.cplfa == row_.casfa;
                invoice_.units.reset();
                convertAmount(books_, buffer_, invoice_);
                if (paidWhole)
                    row_.cplfa = row_.casfa;
            }
            // Passed on for each refusal, including the one handled above, so nothing counts as
            // saved.
            throw;
        }
    }

    Books& books_;
    const Buffer& buffer_;
    BufferedInvoice invoice_;
    const RecordNumber before_;
    // Bound to this object's own `invoice_`, which must be declared before it; a copied
    // `EntryForm` would still point into the first one.
    Fakturyr& row_ = invoice_.row;
    // The settings are read once, so the form keeps the same rules from opening to saving.
    const Dod company_ = books_.dod.row();
    const bool isReceived_ = buffer_.isSuppliers();
    const bool isFixed_ = hasFixedNumbers(books_, buffer_);
    // Uses `isFixed_` and `row_`, so it has to follow them. A row that arrives with a number keeps
    // it, as `showNumber` then does nothing.
    const bool awaitsNumber_ = isFixed_ && row_.sbofa == 0;
    const Box type_ = list(row_.drufa, typeChoices()).chars(26).onChange([this] { changeType(); });
    const Box rate_ = number(row_.kursfa);
    Form form_{books_, "Zadání faktury"};
};

} // namespace

std::optional<Fakturyr> avfaktw(Books& books, const Buffer& buffer, BufferedInvoice invoice, RecordNumber before)
{
    // The invoice is moved into the form and edited there; the caller sees the outcome only
    // through the returned row.
    return EntryForm(books, buffer, std::move(invoice), before).run();
}

} // namespace obrix::invoices
