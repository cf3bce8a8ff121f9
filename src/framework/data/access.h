#pragma once

#include "framework/data/rights.table.h"

// Areas: ' ' none, 'P' cash, 'B' bank, 'D' supplier invoices, 'O' customer invoices, 'F' VAT, saldo and periods,
// 'U' general ledger, 'C' code lists.
// Modes: ' ' any right of the area, 'V' entry, 'U' work with stored documents, 'P' browsing, 'K' reports,
// 'O' the hidden corrections.
namespace obrix::inline data {

class Books;

bool grants(const Rights& rights, QChar area, QChar mode);

/// Whether the user may enter documents into that cash desk, or items into that bank account.
bool grantsDesk(const Rights& rights, const QString& code);
bool grantsBankAccount(const Rights& rights, const QString& code);

/// The access check. It tells the user of a refusal, except for the hidden corrections.
bool pristup(Books& books, QChar area, QChar mode);

/// The first statement of a command: leaves the main form, and throws a Refusal when the user lacks the right.
void prginit(Books& books, QChar area = u' ', QChar mode = u' ');

} // namespace obrix::inline data
