#pragma once

#include "posting/rules/vat_split.h"

namespace obrix::posting {

/// The text with which the entry forms refuse a split that does not make up its total.
inline constexpr char unbalancedVat[] = "Chybně zadané daně";

/// The text with which the books refuse a tax document of a company that is no VAT payer.
inline constexpr char notVatPayer[] = "Firma není plátcem DPH, daňový doklad nelze uložit.";

/// Whether the company is a VAT payer now: the setting read again, since another station may have changed it while a
/// form that offered a tax document was open.
bool isVatPayer(Books& books);

/// Whether the kinds of tax documents hold the kind: the VAT return counts a document by its kind, and another station
/// may have removed the kind while a form offered it.
bool isKnownTaxKind(Books& books, const QString& kind);

/// The text with which a store refuses a document prepared with VAT settings that have changed since.
inline constexpr char vatSettingsChanged[] =
    "Nastavení DPH mezitím změnil jiný uživatel. Zkontrolujte doklad podle nového nastavení a uložte jej znovu.";

/// Refuses a document whose form worked out its VAT from this station's copy of the settings, a VAT payer or none and
/// the rates, when another station has changed them since: its amounts and rate groups were made for the others. The
/// station's copy then takes the settings as they are now, so that the form, shown again, works the document out anew.
void requireVatSettingsAsShown(Books& books);

/// The VAT check of every book: the split of a tax document makes up its total to within a crown, as the company's
/// calculator for the document's kind counts it (a kind that computes the VAT on top leaves the VAT out).
bool isBalancedVat(Books& books, const VatSplit& split, const Decimal& total);

} // namespace obrix::posting
