#include "bank/forms/repair_form.h"

#include "bank/rules/accounts.h"
#include "bank/rules/repair.h"
#include "framework/ui/forms.h"
#include "masterdata/rules/currency.h"
#include "posting/forms/locked_repair.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/numbering.h"

namespace obrix::bank {

using namespace ui;

namespace {

void crownRows(Books& books, Form& form, Platby& item)
{
    const auto checkAmount = [&item] {
        if (item.caspl.isZero())
            throw Refusal("Částka nesmí být 0", Refusal::Style::Passing);
        item.casplm = item.caspl;
    };
    const auto copyRemainder = [&item] {
        if (!item.cizmpl)
            item.zbyplm = item.zbypl;
    };
    form.row("Bank.účet:", shown(item.banpl), bankAccountName(books, item.banpl));
    form.row("Výpis číslo:", shown([&item] { return posting::statementLineText(item.cvupl); }).chars(7));
    form.row("Ze dne:", date(item.datpl));
    form.row("Částka:", number(item.caspl).enabledIf(!item.cizmpl).onLeave(checkAmount), "Kč");
    form.row("Var.s.:", number(item.cispl));
    form.row("Popis platby:", text(item.adrpl));
    form.row("Bank.účet:", text(item.uctpl));
    form.row("K zaúčtování:", number(item.zbypl).onLeave(copyRemainder), "Kč");
}

/// The units of each currency that the list quoted when the form first converted with it.
class ShownUnits {
public:
    int of(Books& books, const QString& currency)
    {
        const QString code = currency.trimmed();
        return units_.try_emplace(code, posting::unitsShownFor(books, code)).first->second;
    }
    void forget() { units_.clear(); }

private:
    std::map<QString, int> units_;
};

/// An imported item took its crowns from the whole rate, of which the field keeps three decimals: while its rate and
/// amount stay as stored, so do its crowns, which its journal lines and its account's balance hold.
bool isAsStored(const Platby& item, const Platby& stored)
{
    return item.casplm == stored.casplm && item.kurspl == stored.kurspl && item.menapl == stored.menapl;
}

void currencyRows(Books& books, Form& form, Platby& item, const Platby& stored, const Box& rate, ShownUnits& units)
{
    const auto inCrowns = [&](const Decimal& amount) {
        return posting::convertedUnder(item.menapl, amount, item.kurspl, units.of(books, item.menapl));
    };
    const auto isAsStored = [&item, &stored] { return bank::isAsStored(item, stored); };
    // An exchange difference has only a CZK amount, which passing through these boxes must not wipe out.
    const auto convertAmount = [&item, &stored, inCrowns, isAsStored, isExchangeDifference = item.casplm.isZero()] {
        if (isExchangeDifference && item.casplm.isZero())
            return;
        item.caspl = isAsStored() ? stored.caspl : inCrowns(item.casplm);
    };
    // The whole amount in the currency still to post is the whole one in crowns, however the rate rounds; a remainder
    // left as stored, of an item as stored, keeps the crowns that its journal lines leave open.
    const auto convertRemainder = [&item, &stored, inCrowns, isAsStored] {
        if (!item.zbypl.isZero())
            return;
        if (!stored.zbypl.isZero() && item.zbyplm == stored.zbyplm && isAsStored())
            item.zbypl = stored.zbypl;
        else
            item.zbypl = !item.zbyplm.isZero() && item.zbyplm == item.casplm ? item.caspl : inCrowns(item.zbyplm);
    };
    form.row("V cizí měně:", check(item.cizmpl).readOnly(), text(item.menapl).upper());
    form.row("Kurs:", rate.onLeave(convertAmount));
    form.row("Částka:", number(item.casplm).onLeave(convertAmount));
    form.row("K zaúčtování:", number(item.zbyplm).onLeave(convertRemainder));
}

/// The dialog of the repair. True when it stored the item.
bool oprav_pl(Books& books, const Platby& stored)
{
    Platby item = repairCopyOf(stored);
    Form form(books, "Oprava platby");
    form.bind(item);
    crownRows(books, form, item);
    const Box rate = number(item.kurspl);
    ShownUnits units;
    form.group("Cizí měna", [&] { currencyRows(books, form, item, stored, rate, units); }).enabledIf(item.cizmpl);
    form.buttons(okButton("uložit",
                          [&] {
                              // The cursor waits in the rate that the store refuses.
                              if (stored.cizmpl && item.kurspl < 0)
                                  rate.focus();
                              // Crowns worked out anew, under units that the store reads again; those kept as
                              // stored need none.
                              const std::optional<int> shown = stored.cizmpl && !isAsStored(item, stored)
                                                                   ? std::optional<int>(units.of(books, item.menapl))
                                                                   : std::nullopt;
                              try {
                                  storeRepair(books, stored, item, shown);
                              } catch (const Refusal& refusal) {
                                  // Units changed meanwhile: the form shows the crowns under those of the list now.
                                  if (refusal.text() == posting::currencyUnitsChanged) {
                                      const int before = units.of(books, item.menapl);
                                      units.forget();
                                      const auto under = [&](const Decimal& amount, int count) {
                                          return posting::convertedUnder(item.menapl, amount, item.kurspl, count);
                                      };
                                      // A remainder worked out under the old units follows the amount.
                                      const bool remainderWorkedOut =
                                          !item.zbyplm.isZero() &&
                                          (item.zbypl == under(item.zbyplm, before) ||
                                           (item.zbyplm == item.casplm && item.zbypl == item.caspl));
                                      if (!item.casplm.isZero())
                                          item.caspl = under(item.casplm, units.of(books, item.menapl));
                                      if (remainderWorkedOut)
                                          item.zbypl = item.zbyplm == item.casplm
                                                           ? item.caspl
                                                           : under(item.zbyplm, units.of(books, item.menapl));
                                  }
                                  throw;
                              }
                          }),
                 cancelButton());
    return form.run();
}

} // namespace

void repairItem(Books& books, Platby item)
{
    posting::repairUnderLock<Platby>(books, books.platby, std::move(item),
                                     [&books](const Platby& stored) { return oprav_pl(books, stored); });
}

} // namespace obrix::bank
