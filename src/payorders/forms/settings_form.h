#pragma once

#include "framework/data/books.h"

namespace obrix::payorders {

/// The form `nastpdf`: the payment exports, their formats, folders, file names and options.
void showExportSettings(Books& books);

} // namespace obrix::payorders
