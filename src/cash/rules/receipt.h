#pragma once

#include "cash/rules/document_lines.table.h"
#include "framework/data/books.h"
#include "framework/values/dataset.h"
#include "posting/rules/pre_posting.h"

namespace obrix::cash {

/// The values are those of the print settings `cftpd` and `cftvd`.
enum class ReceiptForm { Text = 1, A4WithCopy, A5 };

/// The form that the station has set for the document's direction.
ReceiptForm receiptFormOf(const Station& station, const Pokladna& document);

/// All that the receipt of a cash document shows, whether that is stored or still being entered.
struct Receipt {
    /// The row, or the header of a split document. For a whole bulk payment or summary expense it is the first row
    /// with the sum of all as its amount.
    Pokladna document;
    ReceiptForm form = ReceiptForm::Text;

    /// Which of these it holds makes the receipt an ordinary, a split, a bulk or a summary one. No posting lines mean
    /// that the posting is deferred, and no split lines that the document is not split yet.
    std::variant<posting::PrePosting, std::vector<Doklpr>, std::vector<Doklph>, std::vector<Doklps>> lines;
};

/// The ordinary receipt of one stored row, with its journal lines, in the form set for it.
Receipt receiptOf(Books& books, const Pokladna& document);

/// The field `konto`: "01300", or "01300/12" with a centre.
QString kontoText(const Station& station, int account, int centre);

/// The rates at which there is VAT: "14", "20", or both with the separator between them.
QString ratesText(const Station& station, const Decimal& vat1, const Decimal& vat2, QChar separator);

/// What stands on every receipt besides the document's own fields.
struct ReceiptHeading {
    static ReceiptHeading of(Books& books, const Receipt& receipt);

    Dod company;
    QString deskName, taxKindName;
    /// The row number; "15 - 17" for a bulk payment or a summary expense.
    QString number;
    bool isReceipt = false;
    /// In CZK.
    Decimal amount;
};

/// What the layouts get as their main rows: the one row of the document, with the fields of the heading.
Dataset headingRows(Books& books, const Receipt& receipt);

/// What they get as their table `radky`.
Dataset lineRows(const Station& station, const Receipt& receipt);

} // namespace obrix::cash
