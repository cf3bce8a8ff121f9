#pragma once

#include "framework/ui/buttons.h"

namespace obrix::saldo {

/// The entries of "imp": the four kinds of retail chains' files. `written` runs after invoices have been written off.
ui::Menu bulkWriteOffMenu(Books& books, QString& pairingMark, const std::function<void()>& written);

} // namespace obrix::saldo
