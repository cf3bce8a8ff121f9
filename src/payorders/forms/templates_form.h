#pragma once

#include "framework/data/books.h"

namespace obrix::payorders {

/// `uhradyk`: the list of payment templates, edited in place. Gives the template chosen by "Přidá tuto platbu.".
std::optional<Uhradyk> uhradyk(Books& books);

} // namespace obrix::payorders
