#pragma once

#include "issuing/rules/issued_document.h"
#include "issuing/rules/receivable_row.table.h"

// The tax-correction document of a VAT payer's receivables. Kind 1 lowers the output tax of a customer's unpaid
// invoices by the share still unpaid; kind 2 declares the tax of a payment received for one of them later. The
// document carries VAT alone: its pending row's amount is 0.

namespace obrix::issuing {

enum CorrectionKind { UnpaidReceivables = 1, PaymentReceived = 2 };

struct TaxCorrection {
    /// The number, dates, partner and texts; `lltyp` is the kind.
    IssuedDocument head;
    /// Kind 1: the receivables.
    std::vector<ReceivableRow> receivables;
    /// Kind 2: the earlier document and the payment.
    qint64 earlierNumber = 0;
    QDate earlierDate, paymentDate;
    Decimal payment, paymentVat1, paymentVat2;
};

/// A new document of kind 1 dated `today`, numbered from the settings, with one blank receivable.
TaxCorrection newTaxCorrection(Books& books, QDate today);

/// Switching the kind takes that kind's footer.
void chooseCorrectionKind(Books& books, TaxCorrection& document, int kind);

/// The share of an invoice still unpaid, in percent from 0 to 100; a credit note counts the other way.
Decimal unpaidShare(const Decimal& amount, const Decimal& remainder);

/// "Vyhledat faktury": adds the unsettled issued invoices of the partner, or of the company number when it is not 0,
/// except those already listed, and works every row out again.
void searchReceivables(Books& books, TaxCorrection& document, qint64 companyNumber);

/// Works the rows out again: rows without VAT and number go, the others get their share and corrections.
void recomputeReceivables(std::vector<ReceivableRow>& rows);

/// The document's VAT at the reduced and the standard rate: negative for kind 1, as typed for kind 2.
std::pair<Decimal, Decimal> correctionTax(const TaxCorrection& document);

/// The copy's lines: one for each receivable of kind 1, or the one line of the payment of kind 2.
QString encodeCorrection(const TaxCorrection& document);

/// Stores the copy, the pending row with VAT alone, the next number and the kind's footer in one transaction.
Fakturyr storeTaxCorrection(Books& books, const TaxCorrection& document);

} // namespace obrix::issuing
