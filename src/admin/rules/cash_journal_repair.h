#pragma once

#include "framework/data/books.h"

// The repair of cash-desk journal lines written by versions before 2006: it links them to their cash documents by
// ID, or else by amount and account. The menu never offers it.
namespace obrix::admin {

/// The code that opens the repair: the setting `oprav_hkf_kod` of `obrix.cfg`. Empty when there is none, and an
/// empty code opens nothing.
QString repairAccessCode(const Station& station);
/// What a new installation's `obrix.cfg` holds of it.
void storeNewInstallationRepairCode(const Station& station);

/// Rebuilds the cash lines' document keys, holding the desks, the cash documents and the journal exclusively, and
/// writes in one transaction. `showing` is told each desk as its turn comes.
void repairCashJournal(Books& books, const std::function<void(const Pokl&)>& showing = {});

} // namespace obrix::admin
