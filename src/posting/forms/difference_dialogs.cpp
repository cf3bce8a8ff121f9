/*
 * Two dialogs decide what becomes of the difference between a payment and an invoice, and return
 * the treated settlement together with the posting locks, or no value when the user cancels. Both
 * check the place of posting first and take the locks last. `rozdilp` applies the chosen treatment
 * to a copy on confirmation, while `rozdilm` changes its settlement at each choice and edit,
 * because its boxes show the recomputed amounts.
 */
#include "posting/forms/difference_dialogs.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"

namespace obrix::posting {

using namespace ui;

namespace {

/// The boxes that say where a difference is posted.
struct AllocationBoxes {
    // The centre and job boxes get the account through a lambda that reads it when called, so they
    // see an account typed after they were built. The boxes refer to `where`, which must outlive
    // them.
    AllocationBoxes(Books& books, Allocation& where)
        : account(masterdata::aucet(books, where.account)),
          centre(masterdata::str(books, where.centre, [&where] { return where.account; })),
          job(masterdata::zak(books, where.job, [&where] { return where.account; }))
    {}

    /// Refuses when there is a difference that cannot be posted there.
    void verify(Books& books, const Settlement& settlement) const
    {
        // The box at fault gets the focus before the refusal is thrown. A fault in neither the
        // account nor the centre goes to the job box.
        if (const auto fault = differenceFault(books, settlement)) {
            using enum AllocationFault::Part;
            (fault->part == Account ? account : fault->part == Centre ? centre : job).focus();
            throw Refusal(fault->message);
        }
    }

    const Box account, centre, job;
};

Box amountBox(Binding amount)
{
    return number(std::move(amount), 14, 2);
}

Box shownAmount(std::function<Decimal()> amount)
{
    // The value is computed by `amount` and stored nowhere, so the binding has a getter in place
    // of a member.
    return amountBox(Binding(Field::of<Decimal>({}), [amount] { return Value(amount()); }));
}

void helpLines(Form& form)
{
    for (const char* line :
         {"Pokud se jedná o fakturu, která bude doplacena další platbou, zvolte \"Ponechat ve fakturách\".",
          "Pokud touto platbou potřebujete uhradit více faktur, volte \"Ponechat v platbách\".",
          "Poslední možnost zvolte, pokud nedojde k úhradě rozdílu mezi platbou a fakturou."})
        form.row(label(line, TextStyle::Hint));
}

struct PartCaptions {
    QString heading, remainder, used;
};

/// One side of `rozdilm`. Its used amounts can be edited while `isEditable` holds.
void partGroup(Form& form, Settlement::Part& part, const PartCaptions& captions, const Predicate& isEditable,
               const Hook& edited)
{
    const auto isFixed = [isEditable] { return !isEditable(); };
    form.group(captions.heading, [&] {
        form.row("", amountBox(part.total).readOnly(), part.currency, "Kurs v Kč:", number(part.rate, 9, 3).readOnly());
        form.row(captions.remainder, amountBox(part.currencyRemainder).readOnly(), part.currency);
        // Both used amounts follow `isEditable`, but the one in Kč is read-only for a part that is
        // not foreign, whatever the treatment.
        form.row(
            captions.used, amountBox(part.currencyUsed).readOnlyIf(isFixed).onChange(edited), part.currency,
            "- účetně:",
            amountBox(part.used).readOnlyIf(isFixed).readOnlyIf([&part] { return !part.isForeign; }).onChange(edited),
            "Kč");
        // These are computed, not stored: with a remainder of 1000 and 400 used, the box shows
        // 600.
        form.row("Nový zůst.:", shownAmount([&part] { return part.currencyRemainder - part.currencyUsed; }),
                 part.currency, "- účetně:", shownAmount([&part] { return part.remainder - part.used; }), "Kč");
    });
}

} // namespace

std::optional<PairingDecision> rozdilp(Books& books, Settlement settlement, const QString& letters)
{
    Treatment volbax = Treatment::KeepInInvoice;
    const AllocationBoxes boxes(books, settlement.differenceTo);
    std::optional<PairingDecision> decision;
    const auto decide = [&] {
        // Treating a copy leaves `settlement` as it was when verify() refuses, so the user can
        // choose another treatment and confirm again from the same amounts.
        Settlement treated = settlement;
        treated.treat(books, volbax);
        boxes.verify(books, treated);
        // Reached only when verify() has not thrown, so a refused confirmation takes no locks and
        // leaves `decision` empty.
        decision = {treated, zamkni_hkf(books, letters)};
    };

    Form form(books, "Zaúčtování platby proti faktuře");
    form.row(settlement.isReceipt ? "Platba - PŘÍJEM:" : "Platba - VÝDEJ:",
             amountBox(settlement.payment.used).readOnly(), "Kč");
    form.row(settlement.isSupplierInvoice ? "Dodavatelská faktura:" : "Odběratelská faktura:",
             amountBox(settlement.invoice.used).readOnly(), "Kč");
    form.row("Rozdíl částek je rovný:", shownAmount([&] { return settlement.difference(); }), "Kč");
    form.group("Rozdíl:", [&] {
        const auto isPosted = [&] { return volbax == Treatment::PostDifference; };
        form.row(options(volbax, {{"Ponechat ve fakturách", Treatment::KeepInInvoice},
                                  {"Ponechat v platbách", Treatment::KeepInPayment},
                                  {"Zaúčtovat na účet / středisko /zakázku:", Treatment::PostDifference}})
                     .across(false));
        form.row(boxes.account.named("Účet").enabledIf(isPosted), "/",
                 boxes.centre.named("Středisko").enabledIf(isPosted), "/",
                 boxes.job.named("Zakázka").enabledIf(isPosted));
    });
    form.group("Návod:", [&] { helpLines(form); });
    form.buttons(okButton("OK", decide), cancelButton("zrušit"));
    // The result of run() is not needed, because `decision` has a value only once `decide` has run
    // to its end.
    form.run();
    return decision;
}

std::optional<PairingDecision> rozdilm(Books& books, Settlement settlement, const QString& letters)
{
    const auto recompute = [&] { settlement.recompute(books); };
    // Applies the treatment that the settlement already holds, then recomputes, so the amounts
    // that depend on it are brought up to date in the same step.
    const auto treat = [&] {
        settlement.treat(books, settlement.treatment);
        recompute();
    };
    // `one` is copied but the settlement is referred to, so the predicate follows the option
    // chosen while the form is open.
    const auto whileChosen = [&](Treatment one) { return [&settlement, one] { return settlement.treatment == one; }; };
    settlement.treatment = Treatment::KeepInInvoice;
    // Treats the default choice once before the form is built, so that the boxes open with amounts
    // that belong to it.
    treat();

    const AllocationBoxes boxes(books, settlement.differenceTo);
    std::optional<PairingDecision> decision;
    // No treatment is applied here, unlike in `rozdilp`: the hooks have already kept the
    // settlement in step with the choice and the amounts typed.
    const auto decide = [&] {
        boxes.verify(books, settlement);
        decision = {settlement, zamkni_hkf(books, letters)};
    };

    Form form(books, "Saldokonto v cizí měně");
    form.row(options(settlement.treatment, {{"Ponechat ve fakturách + KR", Treatment::KeepInInvoice},
                                            {"Ponechat v platbách + KR", Treatment::KeepInPayment},
                                            {"Celý zbytek zaúčtovat", Treatment::PostDifference}})
                 .across()
                 .onChange(treat));
    // At most one side can be edited at a time: the payment under KeepInPayment, the invoice under
    // KeepInInvoice, and neither under PostDifference.
    partGroup(form, settlement.payment, {settlement.isReceipt ? "PŘÍJEM:" : "VÝDEJ:", "K zaúčt.:", "Použít k úhr.:"},
              whileChosen(Treatment::KeepInPayment), recompute);
    partGroup(form, settlement.invoice, {settlement.isSupplierInvoice ? "DOD.FA:" : "ODB.FA:", "K úhradě:", "Uhradit:"},
              whileChosen(Treatment::KeepInInvoice), recompute);
    form.group("Účetní rozdíl (KR +zisk  -ztráta):", [&] {
        form.row("Účetní rozdíl v Kč:", shownAmount([&] { return settlement.difference(); }));
        form.row("Zaúčtovat: účet:", boxes.account, "stř.:", boxes.centre, "zak.:", boxes.job);
    });
    form.buttons(okButton("OK", decide), cancelButton("zrušit"));
    form.run();
    return decision;
}

} // namespace obrix::posting
