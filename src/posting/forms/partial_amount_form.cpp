/*
 * Asks in a dialog how much of a remainder to post, with a second group of boxes for a
 * foreign-currency document. The boxes write into one PartialAmount, which is returned once the
 * user confirms.
 */
#include "posting/forms/partial_amount_form.h"

#include "framework/ui/forms.h"

namespace obrix::posting {

using namespace ui;

namespace {

Box amountBox(Binding amount)
{
    return number(std::move(amount), 12, 2);
}

/// What `ccastkam` has beyond `ccastkaw`.
void currencyRows(Form& form, PartialAmount& part)
{
    // Nothing is stored for this box; it is the other side of currencyAmount. With a remainder of
    // 1000, typing 300 sets the amount to 700, and reading gives 1000 - 700 = 300.
    const Binding newRemainder(
        Field::of<Decimal>({}), [&part] { return Value(part.currencyRemainder - part.currencyAmount); },
        [&part](const Value& typed) { part.currencyAmount = part.currencyRemainder - typed.toNumber(); });
    const auto follow = [&part] { part.followCurrencyAmount(); };
    form.row("Původně:", amountBox(part.currencyTotal).readOnly(), part.currency);
    form.row("Zůstatek:", amountBox(part.currencyRemainder).readOnly(), part.currency);
    form.row("Odúčtovat:", amountBox(part.currencyAmount).onLeave(follow), part.currency);
    form.row("Nový zůstatek:", amountBox(newRemainder).onLeave(follow), part.currency);
}

} // namespace

std::optional<PartialAmount> askPartialAmount(Books& books, const QString& title, PartialAmount part)
{
    Form form(books, title);
    form.row("Zadejte částku, která se má odúčtovat:", amountBox(part.amount).onLeave([&] { part.followAmount(); }),
             "Kč");
    if (part.isForeign)
        form.group("Saldokonto v cizí měně:", [&] { currencyRows(form, part); });
    form.buttons(okButton("uložit"), cancelButton());
    // A zero CZK amount counts as cancelling, even after the confirming button.
    if (!form.run() || part.amount.isZero())
        return std::nullopt;
    // Without foreign currency the second amount has no box, so it is set equal to the first.
    if (!part.isForeign)
        part.currencyAmount = part.amount;
    return part;
}

} // namespace obrix::posting
