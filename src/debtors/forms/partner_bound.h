#pragma once

#include "framework/data/books.h"

namespace obrix::ui {
class Box;
} // namespace obrix::ui

namespace obrix::debtors {

/// A partner bound of a report's conditions: a double click or Ctrl+Enter picks the partner.
ui::Box partnerBound(Books& books, qint64& bound, const QString& name);

} // namespace obrix::debtors
