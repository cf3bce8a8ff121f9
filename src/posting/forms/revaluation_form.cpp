/*
 * Goes through the foreign-currency holdings of one book and offers a revaluation form for each,
 * storing a confirmed difference before the next form opens. A single Revaluation carries the
 * state: it is filled from the holding, changed by the boxes, and read by the shown amounts, which
 * are computed from it and so follow the rate. The documents of the book stay locked from before
 * the first question until the summary has been shown.
 */
#include "posting/forms/revaluation_form.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/currency.h"
#include "posting/rules/currency_units.h"

namespace obrix::posting {

using namespace ui;

namespace {

void requireAccount(Books& books, int account)
{
    // Zero is refused without a search, as it means that no account was typed.
    if (account == 0 || !masterdata::findAccount(books, account))
        throw Refusal("Chybné zadání účtů", Refusal::Style::Passing);
}

/// The holding's own account stands on the MD side of a gain, else on the DAL side; the other side is typed. With no
/// difference both are only shown. A side gets two boxes, of which one shows at a time, so that the box that is only
/// shown has no picker, and the typed one has it.
std::pair<Box, Box> sideBoxes(Books& books, Revaluation& revaluation, bool isMd)
{
    // A gain of 250 makes MD the own side and DAL the typed one; a loss of 250 swaps them. At zero
    // the test picks DAL as the own side, but isTyped is false for both, so neither can be
    // changed.
    const auto isOwn = [&revaluation, isMd] { return (revaluation.difference() > 0) == isMd; };
    const auto isTyped = [&revaluation, isOwn] { return !isOwn() && !revaluation.difference().isZero(); };
    const QString name = isMd ? "MD" : "DAL";
    const Box typed =
        masterdata::accountBox(books, revaluation.counterAccount).named(name).visibleIf(isTyped).onChange([&] {
            requireAccount(books, revaluation.counterAccount);
        });
    // Computed each time it is shown, because a new rate can turn a gain into a loss and so move
    // the holding's account to the other side.
    const Binding account(Field::of<int>({}), [&revaluation, isOwn] {
        return Value(isOwn() ? revaluation.holding.account : revaluation.counterAccount);
    });
    const Box fixed =
        number(account, masterdata::accountDigits(books.station)).zeroFilled().named(name).visibleIf([isTyped] {
            return !isTyped();
        });
    return {typed, fixed};
}

void balanceRows(Form& form, Revaluation& revaluation)
{
    const auto amount = [](auto source) { return shown(source).like(Pokl::Zustpo); };
    const CurrencyHolding& holding = revaluation.holding;
    form.row("Stav:", amount([&] { return holding.currencyBalance; }), holding.currency);
    // Refused as the box is left, so the amounts below are not worked out from a zero or negative
    // rate on the way to the next box.
    form.row("Kurs:", number(revaluation.rate, 9, 3).onLeave([&] {
        if (revaluation.rate.isZero())
            throw Refusal("Kurs nesmí být nula");
        if (revaluation.rate < 0)
            throw Refusal(masterdata::negativeRate);
    }),
             label([&] { return QString("Kč / %1 %2").arg(revaluation.units).arg(holding.currency); }));
    form.row(separator());
    form.row("Stav na počátku:", amount([&] { return holding.balance; }), "Kč");
    form.row("pohyb:", amount([&] { return revaluation.difference(); }), "Kč");
    form.row("na konci:", amount([&] { return revaluation.newBalance(); }), "Kč");
}

/// True when the holding was revalued.
bool offer(Books& books, const RevaluedBook& revalued, Revaluation& revaluation)
{
    // The date must fall in the period that is open for this book, read once as the form is built.
    const Period open = openPeriodOf(revalued.book)(books.dod.row());
    const auto checkDate = [&] {
        if (obdobi(revaluation.date) != open)
            throw Refusal("Datum neleží v aktuálním období !");
    };
    const auto save = [&] {
        if (const auto refused = revaluationFault(books, revaluation))
            throw *refused;
        // Without a difference nothing is written, yet the form still closes as saved. When the
        // write fails, the refusal keeps the holding from counting as revalued.
        if (!revaluation.difference().isZero() &&
            !books.zq.attempt([&] { revalue(books, revaluation, revalued.write); })) {
            // Units changed meanwhile: the form shows the new balance under those of the list now.
            revaluation.units = unitsShownFor(books, revaluation.holding.currency);
            throw Refusal("Přepočet nebyl proveden.", Refusal::Style::Stop);
        }
    };
    // Leaving a holding out must be confirmed; otherwise the form stays open. Either way the run
    // goes on to the next holding, as cancelling one form does not end the loop.
    const auto skip = [&] {
        if (!jistota(books, revalued.skipQuestion))
            stay();
    };

    Form form(books, revalued.title);
    form.row(revalued.caption, shown(revaluation.holding.code).chars(3), shown(revaluation.holding.name).chars(20));
    form.row("Řádek číslo:", shown([&] { return revalued.rowNumber(books, revaluation); }).chars(6));
    form.row("Dne:", date(revaluation.date).onLeave(checkDate));
    form.row("Popis:", text(revaluation.text, revalued.textWidth));
    form.row(separator());
    balanceRows(form, revaluation);
    form.row(separator());
    // Each side puts both of its boxes in the row, and their opposite conditions leave one of them
    // visible.
    const auto [md, fixedMd] = sideBoxes(books, revaluation, true);
    const auto [dal, fixedDal] = sideBoxes(books, revaluation, false);
    form.row("Předpis:", md, fixedMd, caption("/"), dal, fixedDal);
    form.buttons(okButton("uložit", save), cancelButton("konec", skip));
    // A form saved with no difference gives false, so the summary counts only the holdings whose
    // balance changed.
    return form.run() && !revaluation.difference().isZero();
}

} // namespace

void runRevaluation(Books& books, const RevaluedBook& revalued)
{
    // Taken before the holdings are read, so their balances cannot change through another station
    // while the user works through the forms. It is released on return, also when the question is
    // declined.
    const Lock documents = tableOf(books, revalued.book).exclusive();
    if (!jistota(books, revalued.question))
        return oznam(books, "Přepočet nebyl proveden !");

    const std::vector<CurrencyHolding> holdings = currencyHoldings(books, revalued.book);
    // One object serves all the holdings, so whatever `propose` leaves alone carries over from the
    // form before. The date starts as the station's.
    Revaluation revaluation{.book = revalued.book, .date = books.station.datum};
    int count = 0;
    for (const CurrencyHolding& holding : holdings) {
        revaluation.propose(books, holding);
        // True adds one: three holdings with one skipped and one without a difference give a count
        // of 1 out of 3.
        count += offer(books, revalued, revaluation);
    }
    oznam(books, QString("Celkem bylo přepočítáno %1 z celkového počtu %2").arg(count).arg(holdings.size()) +
                     revalued.holdings);
}

} // namespace obrix::posting
