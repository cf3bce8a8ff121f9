/*
 * Builds the boxes and blocks that the VAT forms share. They work directly on the caller's
 * variables through references, and their hooks keep those references after the function has
 * returned, so the variables must outlive the form. Values needed later but not owned by the
 * caller are copied into the hooks.
 */
#include "posting/forms/vat_boxes.h"

#include "framework/ui/form.h"

namespace obrix::posting {

using namespace ui;

Box baseBox(Decimal& base)
{
    return number(base, 13, 2);
}

Box vatBox(Decimal& vat)
{
    return number(vat, 12, 2);
}

QString percentText(int rate)
{
    return QString::number(rate) + '%';
}

Choice kindChoice(const Dandok& kind)
{
    return {kind.drudd + " - " + kind.nazdd, kind.drudd};
}

Box anyKindBox(Books& books, QString& kind, QString& direction)
{
    const auto kinds = books.dandok.all().orderBy(Dandok::Smedd, Dandok::Drudd).rows();
    Choices choices;
    for (const Dandok& each : kinds)
        choices.push_back(kindChoice(each));
    // A record keeps a kind that has left the list since; it stays on offer with the record's direction.
    const bool ownKindGone = !kind.isEmpty() && std::ranges::find(kinds, kind, &Dandok::drudd) == kinds.end();
    if (ownKindGone)
        choices.emplace_back(kind);
    // Copies the kinds and the original pair, as the hook runs after this function has ended. If a
    // record came with an unlisted X9 and "P", choosing a listed kind takes that kind's direction,
    // and going back to X9 restores "P".
    const auto takeDirection = [kinds, ownKind = ownKindGone ? kind : QString(), ownDirection = direction, &kind,
                                &direction] {
        if (const auto chosen = std::ranges::find(kinds, kind, &Dandok::drudd); chosen != kinds.end())
            direction = chosen->smedd;
        else if (!ownKind.isEmpty() && kind == ownKind)
            direction = ownDirection;
    };
    // The direction is set here as well, because the preselected kind involves no choice by the
    // user. With an empty list both values stay as they came.
    if (kind.isEmpty() && !kinds.empty()) {
        kind = kinds.front().drudd;
        takeDirection();
    }
    return list(kind, choices).onChange(takeDirection);
}

Part basesAndVat(Books& books, Decimal& base0, Decimal& base1, Decimal& vat1, Decimal& base2, Decimal& vat2)
{
    return block([&](Form& form) {
        // A zero total and an empty kind are enough here, as each VAT is computed from its base
        // and rate alone.
        const auto calculator = VatCalculator::of(books, 0, {});
        const auto rateRow = [&](int percent, VatRate rate, Decimal& base, Decimal& vat) {
            const QString place = rate == VatRate::Reduced ? " 1" : " 2";
            // Assigns without looking at the old value, so each run replaces a VAT typed by hand.
            const auto compute = [calculator, rate, &base, &vat] { vat = calculator.vatOf(base, rate); };
            form.row(percentText(percent), baseBox(base).named("Základ" + place).onLeave(compute),
                     "Daň:", vatBox(vat).named("Daň" + place));
        };
        form.group("Základ daně:", [&] {
            form.row("Osv.", baseBox(base0).named("Bez DPH"));
            rateRow(books.station.cfsd1, VatRate::Reduced, base1, vat1);
            rateRow(books.station.cfsd2, VatRate::Standard, base2, vat2);
        });
    });
}

Part returnAssignmentBoxes(ReturnAssignment& assignment, const QString& ownPeriod, Qt::Key accessKey)
{
    return block([&assignment, ownPeriod, accessKey](Form& form) {
        form.group("Uvést do přiznání k DPH:", [&] {
            const Box kind =
                options(assignment.kind, {ownPeriod, "Řádné v jiném období:", "Dodatečné v období:"}).across(false);
            // The period can be edited only for the two options that name another period; the
            // predicate reads the assignment anew, so it follows the choice.
            const Box returnPeriod = period(assignment.period).named("Období přiznání").enabledIf([&assignment] {
                return assignment.kind != VatReturn::OwnPeriod;
            });
            if (accessKey == Qt::Key_unknown)
                form.row(kind, returnPeriod);
            else
                form.row(caption("Přiznání:").accessKey(accessKey), kind, returnPeriod);
        });
    });
}

} // namespace obrix::posting
