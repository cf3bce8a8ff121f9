#pragma once

#include "framework/data/books.h"
#include "posting/rules/ledger_item.table.h"

#include <QHash>

// What the general ledger book takes from the documents behind its lines. A missing document changes nothing.
namespace obrix::books {

/// Gives each line the date of its document, and a cash line without a text that of its document.
void completeFromDocuments(Books& books, std::vector<posting::LedgerItem>& items);
/// Only the texts of the cash lines.
void completeCashTexts(Books& books, std::vector<posting::LedgerItem>& items);

/// The partners of all cash documents, bank items and invoices.
class DocumentPartners {
public:
    explicit DocumentPartners(Books& books);

    /// That of the line's document, or else of the invoice that it settles; 0 for a line of the general ledger.
    qint64 of(const posting::LedgerItem& item) const;

private:
    QHash<QString, qint64> cash_, bank_, invoices_;
};

} // namespace obrix::books
