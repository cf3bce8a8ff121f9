#pragma once

#include "framework/data/books.h"

namespace obrix::shell {

/// `fmreporty`: the user's variants of the standard reports, copied from them, edited in the designer, one of them the
/// main variant of its report, and saved together.
void fmreporty(Books& books);

} // namespace obrix::shell
