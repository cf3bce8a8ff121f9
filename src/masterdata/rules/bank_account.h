#pragma once

#include <QString>

namespace obrix::masterdata {

/// Whether a Czech bank account, "[prefix-]number/bank", passes the check of its digits modulo 11. The bank code must
/// have four characters and is not checked further. Stored accounts rely on the lenient points: a hyphen before the
/// last three digits only groups them, and a character that is no digit counts as 0.
bool kucet(const QString& account);

} // namespace obrix::masterdata
