#pragma once

#include "framework/report/document.h"
#include "issuing/rules/advance_invoice.h"
#include "issuing/rules/foreign_invoice.h"
#include "issuing/rules/penalty_invoice.h"
#include "issuing/rules/tax_correction.h"

// The forms of the penalty, tax-correction, advance and foreign-language documents, and of the invoicing preparation.

namespace obrix::issuing {

/// What the user did with a document's form.
enum class DocumentAnswer {
    Store,
    /// The document is dropped and a blank one follows.
    Next,
    /// The command ends.
    End,
};

/// What each document prints: its layout, or the user's one of that kind where there is one, with its rows and values.
report::Document penaltyPrint(Books& books, const PenaltyDocument& document);
report::Document correctionPrint(Books& books, const TaxCorrection& document);
report::Document advancePrint(Books& books, const AdvanceDocument& document);
report::Document foreignPrint(Books& books, const ForeignDocument& document);
report::Document proformaPrint(Books& books, const IssuedDocument& customer, const std::vector<IssuedItem>& items);

/// "Tisk penalizační faktury".
DocumentAnswer tifaktpw(Books& books, PenaltyDocument& document);

/// "Zadání a tisk daňového dokladu - oprava výše daně podle §44".
DocumentAnswer tifakti(Books& books, TaxCorrection& document);

/// "Zadání a tisk zálohové faktury"; in a correction "konec" leaves at once.
DocumentAnswer tifaktz(Books& books, AdvanceDocument& document);
void printAdvance(Books& books, const AdvanceDocument& document);

/// "Formuláře cizojazyčných faktur": the form chosen, if any.
std::optional<Faktvz> nastcjf(Books& books);
/// "Zadání a tisk faktury v cizím jazyku"; in a correction "auto" is hidden and "konec" leaves at once.
DocumentAnswer tifaktcw(Books& books, ForeignDocument& document);
void printForeign(Books& books, const ForeignDocument& document);

/// "Příprava dat pro fakturaci".
void preparationForm(Books& books);

} // namespace obrix::issuing

namespace obrix::ui {
class Box;
class Form;
} // namespace obrix::ui

namespace obrix::issuing {

/// "Odběratel:": 0 or a partner of the register, else "Dvakrát klikněte pro výběr !"; a double click and Ctrl+Enter
/// open the picker. `found` gets the partner typed or picked. Only `byCompanyNumber` takes a company number for the
/// partner who has it.
ui::Box customerBox(Books& books, qint64& partner, std::function<void(const Afm&)> found, bool byCompanyNumber = false);

/// The customer's rows: the partner, whose data `found` takes, and the name, address and numbers, typed only without a
/// partner; the VAT number only by a VAT payer.
void customerRows(ui::Form& form, Books& books, IssuedDocument& document, std::function<void(const Afm&)> found);
/// "Adresa podle rejsříku:", typed only without a partner.
void registeredRows(ui::Form& form, IssuedDocument& document);
/// Leaving a document unstored: stays on the form unless the user agrees to drop it, then says that it is dropped.
void confirmDrop(Books& books);

} // namespace obrix::issuing
