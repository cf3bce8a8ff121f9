#pragma once

#include "invoices/rules/buffer.h"

namespace obrix::invoices {

/// The form in which one invoice is typed or corrected. Confirming it saves the invoice into the buffer, a new one
/// before the row `before` or at the end, and gives the row as saved.
std::optional<Fakturyr> avfaktw(Books& books, const Buffer& buffer, BufferedInvoice invoice, RecordNumber before = 0);

} // namespace obrix::invoices
