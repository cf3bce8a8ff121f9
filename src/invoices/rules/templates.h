#pragma once

#include "invoices/rules/buffer.h"

// Named invoices with their pre-postings, from which a new one can be filled in.

namespace obrix::invoices {

/// In the order of their names. With `type`, only those of that invoice type.
std::vector<FaVzory> templatesOf(Books& books, const QString& side, const std::optional<QString>& type = {});

/// Fills the invoice in. Its number, its periods and its place in the buffer stay.
void applyTemplate(Books& books, const FaVzory& pattern, BufferedInvoice& invoice);

/// Refuses a name that a template of either side has already.
FaVzory addTemplate(Books& books, const QString& name, const QString& side, const BufferedInvoice& invoice);
FaVzory overwriteTemplate(Books& books, const QString& code, const QString& name, const QString& side,
                          const BufferedInvoice& invoice);

} // namespace obrix::invoices
