#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"
#include "posting/rules/payment.h"

namespace obrix::posting {

/// The tax document for a payment received before the supply. Cash and bank share one series of numbers.
struct PaymentTaxDocument {
    /// The payment's stored document, or else a new one with the next number.
    static PaymentTaxDocument of(Books& books, const Pokladna& receipt);
    static PaymentTaxDocument of(Books& books, const Platby& item);

    Payment payment;
    /// Of a partner with the number 0, name and address are printed but not stored.
    Afm partner;
    /// 1 tax document, 2 debit note, 3 credit note.
    int kind = 1;
    qint64 number = 0;
    QDate issued;
    QString note;
};

/// Stores the document on its payment and gives its number. A new document draws that only now, so it differs from the
/// one offered when another station has issued a document meanwhile.
qint64 storeTaxDocument(Books& books, const PaymentTaxDocument& document);

/// The one row that the layout `dd_pl` prints: the company record and the document.
Dataset printedRow(Books& books, const PaymentTaxDocument& document);

} // namespace obrix::posting
