#pragma once

#include "framework/data/books.h"

namespace obrix::posting {

/// An invoice as read under its record lock, which lasts as long as this.
struct ChosenInvoice {
    Faktury invoice;
    Lock lock;
};

/// The picker of unpaid invoices, opening on the first with that variable symbol. `side` is "O", "D", or blank for
/// both.
std::optional<ChosenInvoice> hlefakt(Books& books, qint64 symbol, const QString& side = {});

} // namespace obrix::posting
