#pragma once

#include "posting/rules/vat_correction.h"
#include "vat/rules/tax_period.h"

namespace obrix::vat {

/// Whatever carries VAT, in one shape.
struct TaxDocument {
    /// "D", "O" invoice, "P" cash document, "B" bank item, "I" internal document, "J" other tax document.
    QString source;
    /// With `book` and `number`, the key of its journal lines.
    QString type;
    QString book;
    qint64 number = 0;
    /// The number under which the partner knows it.
    qint64 symbol = 0;
    QDate date;
    QString text;
    posting::VatSplit split;
    /// The period in which it is posted.
    Period period;
    /// DDPRIZ, and the period that it names.
    posting::VatReturn mark = posting::VatReturn::OwnPeriod;
    Period vatPeriod;
    /// A customer's credit note that he has not confirmed yet.
    bool isUnconfirmed = false;
    /// A VAT record whose internal document is gone.
    bool isOrphan = false;
};

/// The invoices, cash documents, bank items and VAT records of internal documents, in that order, that are posted in
/// the range or name one of its months for their return.
std::vector<TaxDocument> taxDocumentsOf(Books& books, const TaxPeriod& range);

/// The cash documents, bank items and VAT records of internal documents that last year's folder posted in its own
/// periods and that name a return of this year within the range. The year transfer brings over the invoices that such
/// a return claims, but not these: the return finds them where they stand, as last year's books have them now.
std::vector<TaxDocument> lastYearsTaxDocumentsOf(Books& books, const TaxPeriod& range);

/// The other tax documents, once for each month of the range in which they count.
std::vector<TaxDocument> otherTaxDocumentsOf(Books& books, const TaxPeriod& range);

} // namespace obrix::vat
