#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// The split of a document is its row's view `vat()`: `VatSplit split = row.vat();`, `row.vat() = split;`.
using obrix::VatSplit;

/// True for a kind whose VAT the buyer computes on top of the total, and both owes and deducts.
bool isSelfAssessed(Books& books, const QString& kind);

enum class VatRate { None, Reduced, Standard };

/// Works out the split of one document's total.
struct VatCalculator {
    /// In CZK; negative for a credit note.
    Decimal total;
    /// In percent.
    Decimal reducedRate, standardRate;
    /// VAT goes up to the next tenth of a crown.
    bool roundsUp = false;
    /// The total holds the bases only.
    bool vyp_dph = false;
    /// The buyer accounts for the VAT, so none is charged.
    bool reverseChargeSale = false;

    /// With the company's rates and rounding, for a document of that kind.
    static VatCalculator of(Books& books, const Decimal& total, const QString& kind);

    /// What the split leaves of the total.
    Decimal difference(const VatSplit& split) const;
    /// Within one crown.
    bool isBalanced(const VatSplit& split) const;
    Decimal vatOf(const Decimal& base, VatRate rate) const;

    /// Puts the whole total at one rate.
    void putAll(VatSplit& split, VatRate rate) const;
    /// Gives a rate what the other two leave, unless the split is balanced.
    void fillBase(VatSplit& split, VatRate rate) const;
    /// Computes the VAT of a rate from its base.
    void fillVat(VatSplit& split, VatRate rate) const;
    /// Makes the rest take up the difference exactly.
    void fillRest(VatSplit& split) const;
    /// Makes the rest take up a difference of more than a crown, in whole crowns.
    void balance(VatSplit& split) const;
};

} // namespace obrix::posting
