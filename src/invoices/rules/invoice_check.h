#pragma once

#include "invoices/rules/buffer.h"
#include "posting/rules/document_fault.h"

namespace obrix::invoices {

/// The boxes of the entry form that a refusal sends the focus back to.
enum class InvoiceBox { Unchanged, Type, Rate };
using InvoiceFault = posting::DocumentFault<InvoiceBox>;

/// What the form says of a pre-posting that does not carry the invoice's amount.
QString mispostedText(const Buffer& buffer, const Fakturyr& row);

/// The check of an invoice before it is saved into its buffer: a type of the buffer's side (a row whose side is still
/// blank takes that of its type), a rate that is not negative, and, unless it is an advance invoice, a pre-posting
/// whose first line carries the amount and, for a VAT payer, a VAT split that makes up the amount. saveInvoice() runs
/// it again inside its transaction. What the register needs besides is checked when the buffer is stored (storing.h).
std::optional<InvoiceFault> checkInvoice(Books& books, const Buffer& buffer, const BufferedInvoice& invoice);

} // namespace obrix::invoices
