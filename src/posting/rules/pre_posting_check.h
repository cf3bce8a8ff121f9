#pragma once

#include "posting/rules/pre_posting.h"

namespace obrix::posting {

/// What the posting editor refuses in an accepted pre-posting, in its words: the first line with an amount whose
/// account, centre or job cannot be posted, and sides that differ. A store rule asks again inside its transaction,
/// since the accounts may have changed since the editor closed.
std::optional<Refusal> prePostingFault(Books& books, const PrePosting& lines);

} // namespace obrix::posting
