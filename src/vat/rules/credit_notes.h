#pragma once

#include "framework/data/books.h"
#include "framework/values/dataset.h"
#include "vat/rules/tax_period.h"

namespace obrix::vat {

/// `qvyber`: what a credit note has to do with the range.
enum class CreditNoteChoice { Any, OnlyPosted, OnlyClaimed };

/// The customers' credit notes, with DDOBDFA as the period in which each is claimed (none until it is confirmed) and
/// with UPLAT: 1 posted and claimed in the range, 2 only posted, 3 only claimed. Refuses when there is none.
Dataset creditNotes(Books& books, const TaxPeriod& range, CreditNoteChoice choice);

} // namespace obrix::vat
