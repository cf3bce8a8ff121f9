#pragma once

#include "framework/data/books.h"

// The prints over many internal documents. Each asks for the periods, and proposes the one given.
namespace obrix::ledger {

/// `doklady`: prints copies of the documents, or exports them to a spreadsheet.
void copyDocuments(Books& books, Period proposed);

/// `opis`: prints the list of their headers.
void printOverview(Books& books, Period proposed);

} // namespace obrix::ledger
