#pragma once

#include "admin/rules/id_completion.h"

namespace obrix::admin {

/// The document keys or IDs that several documents share, with how often.
void showRepeated(Books& books, const QString& title, std::vector<Repeated> repeated);
/// The journal lines that found no document.
void showUnlinkedLines(Books& books, std::vector<Hlaknif> lines);
/// The pairing rows that found no payment or invoice.
void showUnlinkedPairings(Books& books, std::vector<Plafa> pairings);
/// The box that asks for the repair's access code. Empty when cancelled.
QString askAccessCode(Books& books);

} // namespace obrix::admin
