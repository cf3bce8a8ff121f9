#pragma once

#include "framework/ui/item.h"
#include "invoices/rules/buffer.h"

namespace obrix::invoices {

/// The list of a side's templates, or of those of one type, with the buttons that fill `invoice` in from a template and
/// keep it as one. `loaded` follows a filling.
ui::Part templateBar(Books& books, const QString& side, const std::optional<QString>& type, BufferedInvoice& invoice,
                     std::function<void()> loaded);

} // namespace obrix::invoices
