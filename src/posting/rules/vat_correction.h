#pragma once

#include "posting/rules/reverse_charge.h"
#include "posting/rules/vat_split.h"

namespace obrix::posting {

/// The VAT return on which a document counts. The values are those of the field DDPRIZ.
enum class VatReturn { OwnPeriod, OtherPeriod, Supplementary };

struct ReturnAssignment {
    VatReturn kind = VatReturn::OwnPeriod;
    Period period;

    /// For a dialog: the period is the document's own unless another one is stored.
    static ReturnAssignment shown(int ddpriz, Period stored, Period own);
    /// Another period that is the document's own counts as its own, which is stored as no period.
    void storeIn(int& ddpriz, Period& stored, Period own) const;
};

/// The tax data of a stored cash document, bank item or invoice.
struct VatCorrection {
    static VatCorrection of(const Pokladna& document);
    static VatCorrection of(const Platby& item);
    static VatCorrection of(const Faktury& invoice);

    /// In CZK; negative for a credit note.
    Decimal total;
    /// "N" purchase, "P" sale.
    QString direction;
    /// The variable symbol, which serves as the number of the tax document. An invoice keeps its own.
    qint64 number = 0;
    VatSplit split;
    ReturnAssignment assignment;
    /// No value leaves an invoice's records and its mark as they are, as long as its kind has such records; so do the
    /// records that last year's folder keeps of a carried invoice, given back unchanged.
    std::optional<ReverseChargeLines> reverseCharge;
};

/// Each writes the tax data into the stored row and nothing else: the journal stays as it is. Each refuses a document
/// that another station has deleted meanwhile, and a new kind that another station has removed from the list.
void storeVatCorrection(Books& books, const Pokladna& document, const VatCorrection& correction);
void storeVatCorrection(Books& books, const Platby& item, const VatCorrection& correction);
void storeVatCorrection(Books& books, const Faktury& invoice, const VatCorrection& correction);

} // namespace obrix::posting
