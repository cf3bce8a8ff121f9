#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// How the total of a tax document divides among the VAT rates. 1 is the reduced rate and 2 the standard one.
struct VatSplit {
    /// The tax-document kind, a code of DANDOK.
    QString kind;
    Decimal base0, base1, base2;
    Decimal vat1, vat2;
    /// An advance, or what is left over; it stays outside VAT.
    Decimal rest;

    bool operator==(const VatSplit&) const = default;
};

/// Cash documents, bank items and invoices hold the same split under names that end in PO, PL and FA.
template <class Row>
auto vatFieldsOf(Row& row)
{
    if constexpr (requires { row.dddpo; })
        return std::tie(row.dddpo, row.caspo0, row.caspo1, row.caspo2, row.danpo1, row.danpo2, row.zalpo);
    else if constexpr (requires { row.dddpl; })
        return std::tie(row.dddpl, row.caspl0, row.caspl1, row.caspl2, row.danpl1, row.danpl2, row.zalpl);
    else
        return std::tie(row.dddfa, row.casfa0, row.casfa1, row.casfa2, row.danfa1, row.danfa2, row.zalfa);
}

template <class Row>
VatSplit vatSplitOf(const Row& row)
{
    return std::apply([](const auto&... fields) { return VatSplit{fields...}; }, vatFieldsOf(row));
}

template <class Row>
void setVatSplit(Row& row, const VatSplit& split)
{
    vatFieldsOf(row) = std::tie(split.kind, split.base0, split.base1, split.base2, split.vat1, split.vat2, split.rest);
}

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
