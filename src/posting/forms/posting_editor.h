#pragma once

#include "framework/ui/grid.h"
#include "posting/rules/posting_locks.h"
#include "posting/rules/pre_posting.h"

namespace obrix::posting {

/// The posting editor, for a caller that writes the journal at once. When the user saves, `lines` are checked, balanced
/// and without empty ones, and the result holds the posting locks of `letters` and the journal's header. No value when
/// he cancels or deletes the pre-posting.
std::optional<PostingLocks> vstuct(Books& books, PrePosting& lines, const QString& letters);

enum class Review { Cancelled, Saved, Deleted };

/// The posting editor for an entry form, which takes no lock. `accepted` is the document's confirmed pre-posting, empty
/// while there is none; the editor then starts from `proposal`. Saving puts the edited lines into `accepted`, deleting
/// empties it, and cancelling leaves it as it was.
Review reviewPrePosting(Books& books, PrePosting& accepted, const PrePosting& proposal);

/// The read-only list of a pre-posting on an entry form; Tab and Enter pass it by. `lines` must outlive the form.
ui::Grid<PostingLine> prePostingGrid(Books& books, PrePosting& lines);
/// The caption before that list, whose letter leads the keys into it, to the lines below those it has room for.
ui::Part prePostingCaption();

} // namespace obrix::posting
