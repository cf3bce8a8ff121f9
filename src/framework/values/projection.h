#pragma once

#include "framework/values/dataset.h"

#include <QStringList>

namespace obrix::inline values {

/// Just those fields of the rows, in that order, as an export lists them. "poc_md=zustpmd" gives a field another name.
/// Throws Error for an unknown field.
Dataset projection(const Dataset& rows, const QStringList& names);

/// The rows with the number `name` as a text of `digits` digits, as a code such as a company number is written: a
/// spreadsheet keeps its leading zeros then. A 0 becomes an empty text. Rows without such a whole number are left
/// alone.
Dataset withCodeText(const Dataset& rows, const QString& name, int digits);

} // namespace obrix::inline values
