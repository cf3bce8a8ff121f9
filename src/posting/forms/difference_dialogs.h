#pragma once

#include "posting/forms/pairing.h"

// Both take the posting locks of `letters` when the user confirms.
namespace obrix::posting {

/// Asks what becomes of the difference between a CZK payment and a CZK invoice.
std::optional<PairingDecision> rozdilp(Books& books, Settlement settlement, const QString& letters);
/// The same when either is in a foreign currency; here the user may also change the amounts.
std::optional<PairingDecision> rozdilm(Books& books, Settlement settlement, const QString& letters);

} // namespace obrix::posting
