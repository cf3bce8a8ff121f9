#pragma once

#include "framework/values/errors.h"

// What the user is told when a table or a lock is not to be had.
namespace obrix::inline store::engine {

Refusal cannotOpen(const QString& table);
Refusal cannotLockRecord(const QString& table);
Refusal cannotLockHeader(const QString& table);
Refusal cannotLockTable(const QString& table);
Refusal cannotZap(const QString& table);

} // namespace obrix::inline store::engine
