#pragma once

#include "framework/values/dataset.h"

#include <QStringList>

namespace obrix::inline values {

/// Just those fields of the rows, in that order, as an export lists them. "poc_md=zustpmd" gives a field another name.
/// Throws Error for an unknown field.
Dataset projection(const Dataset& rows, const QStringList& names);

} // namespace obrix::inline values
