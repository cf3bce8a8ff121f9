#pragma once

#include "invoices/rules/buffer.h"

namespace obrix::invoices {

/// Asks which invoices of the buffer get a transmittal slip, and prints them.
void pruvfa(Books& books, const Buffer& buffer);

/// Prints the slips of stored invoices by their register numbers, until the user leaves the form.
void printStoredSlips(Books& books, const QString& side);

} // namespace obrix::invoices
