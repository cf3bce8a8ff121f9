/*
 * Splits a document's total into three bases, the VAT of two rates and a rest, and fills the gaps
 * of a split typed by hand. The calculator holds the settings and stays unchanged; its filling
 * methods edit the caller's split in place. putAll and fillBase both work through takeUp, while
 * difference is the measure behind the balance check and the rest.
 */
#include "posting/rules/vat_split.h"

namespace obrix::posting {

namespace {

/// Added before rounding to tenths, it lifts VAT that exceeds a tenth by 0.005 or more to the next one.
constexpr Decimal lift = Decimal::fromScaled(45, 3);

Decimal& baseAt(VatSplit& split, VatRate rate)
{
    return rate == VatRate::None ? split.base0 : rate == VatRate::Reduced ? split.base1 : split.base2;
}

Decimal& vatAt(VatSplit& split, VatRate rate)
{
    // None would land on the standard rate's VAT, so callers rule it out first.
    return rate == VatRate::Reduced ? split.vat1 : split.vat2;
}

Decimal percentOf(const VatCalculator& calculator, VatRate rate)
{
    return rate == VatRate::Reduced ? calculator.reducedRate : calculator.standardRate;
}

/// Gives one rate all that the others leave of the total.
void takeUp(const VatCalculator& calculator, VatSplit& split, VatRate rate)
{
    Decimal& base = baseAt(split, rate);
    // Cleared first, because difference() subtracts both and would otherwise return only what they
    // leave.
    base = split.rest = 0;
    if (rate == VatRate::None) {
        base = calculator.difference(split);
        return;
    }

    Decimal& vat = vatAt(split, rate);
    vat = 0;
    if (calculator.vyp_dph || calculator.reverseChargeSale) {
        // The total holds bases only here, so no VAT is taken off it.
        base = calculator.total - split.base0 - split.base1 - split.base2;
        vat = calculator.vatOf(base, rate);
        return;
    }

    const Decimal gross = calculator.difference(split);
    const Decimal percent = percentOf(calculator, rate);
    if (calculator.roundsUp) {
        // 1210.50 at 21 % holds 210.087 of VAT; with the lift it rounds to 210.1 and leaves a base
        // of 1000.40. Taking the base as the remainder keeps the sum exact.
        vat = divide(gross * percent + lift * (100 + percent), 100 + percent, 1);
        base = gross - vat;
    } else {
        // The same 1210.50 gives 1000.41 and 210.09. Base and VAT are rounded separately, so their
        // sum may miss the gross by 0.01, which the balance check tolerates.
        base = divide(gross * 100, 100 + percent, 2);
        vat = calculator.vatOf(base, rate);
    }
}

} // namespace

bool isSelfAssessed(Books& books, const QString& kind)
{
    const auto row = books.dandok.find(Dandok::Drudd == kind);
    // A kind missing from the table counts as one whose total includes the VAT.
    return row && row->vyp_dph;
}

VatCalculator VatCalculator::of(Books& books, const Decimal& total, const QString& kind)
{
    // reverseChargeSale is not derived from the kind: it stays false unless the caller sets it.
    return {total, books.station.cfsd1, books.station.cfsd2, books.dod.row().zaokr_dph, isSelfAssessed(books, kind)};
}

Decimal VatCalculator::difference(const VatSplit& split) const
{
    const Decimal included = vyp_dph ? Decimal() : split.vat1 + split.vat2;
    return total - split.base0 - split.base1 - split.base2 - included - split.rest;
}

bool VatCalculator::isBalanced(const VatSplit& split) const
{
    return difference(split).abs() <= 1;
}

Decimal VatCalculator::vatOf(const Decimal& base, VatRate rate) const
{
    if (reverseChargeSale || rate == VatRate::None)
        return {};
    const Decimal exact = base * percentOf(*this, rate) * Decimal::fromScaled(1, 2);
    return roundsUp ? (exact + lift).round(1) : exact.round(2);
}

void VatCalculator::putAll(VatSplit& split, VatRate rate) const
{
    // Only the kind survives; amounts at the other rates are dropped.
    split = {split.kind};
    takeUp(*this, split, rate);
}

void VatCalculator::fillBase(VatSplit& split, VatRate rate) const
{
    // A reverse-charge sale is worked out even when balanced, as that also clears VAT left at this
    // rate.
    if (!isBalanced(split) || (reverseChargeSale && rate != VatRate::None))
        takeUp(*this, split, rate);
}

void VatCalculator::fillVat(VatSplit& split, VatRate rate) const
{
    if (rate != VatRate::None)
        vatAt(split, rate) = vatOf(baseAt(split, rate), rate);
}

void VatCalculator::fillRest(VatSplit& split) const
{
    // The difference already allows for the present rest, so it is added, not assigned.
    split.rest += difference(split);
}

void VatCalculator::balance(VatSplit& split) const
{
    // A difference of 2.40 with no rest gives a rest of 2; the 0.40 left over is within the
    // tolerance.
    if (!isBalanced(split))
        split.rest = (split.rest + difference(split)).round(0);
}

} // namespace obrix::posting
