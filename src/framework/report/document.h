#pragma once

#include "framework/values/dataset.h"

#include <map>

namespace obrix::report {

using Values = std::map<QString, Value>;
using Tables = std::map<QString, Dataset>;

/// What a command hands over to be printed. All names match regardless of letter case.
///
/// The standard page shows the values `company`, `company_id` (with its caption), `period`, `footer` and `printed`, and
/// the format `account` fills to `account_digits`. Every layout knows these six; a text that is not given is blank.
struct Document {
    /// The layout's name, without folder and ending.
    QString layout;
    Dataset rows;
    Values values;
    /// Further rows, for the layout's `table` and `each` blocks.
    Tables tables;
};

} // namespace obrix::report
