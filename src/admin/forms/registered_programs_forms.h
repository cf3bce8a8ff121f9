#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// `fmo_akce`: the list of the firm's own programs, and the details of one.
void fmo_akce(Books& books);

/// `fms_akce`: offers the registered programs. Gives the path of the one chosen to be run.
std::optional<QString> fms_akce(Books& books);

} // namespace obrix::admin
