#pragma once

#include "framework/ui/context.h"
#include "framework/ui/item.h"

namespace obrix::ui {

/// The signature box: a user's name or number, and his password. `cislo` is the number of the person responsible; the
/// caller proposes one, and finds 0 there while the user named has not proved himself. It has to outlive the form.
///
///     form.row("Osoba odp. za zaúčtování:", osoba(books, document.zauct));
Part osoba(Books& books, int& cislo);

} // namespace obrix::ui
