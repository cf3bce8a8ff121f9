#pragma once

#include "framework/data/books.h"

namespace obrix::admin {

/// "Aktualizace na Internetu": which version the update server offers, and whether it is newer than this one.
void aktual(Books& books);

} // namespace obrix::admin
