#pragma once

#include "framework/values/errors.h"

// What the user is told when a table or a lock is not to be had.
namespace obrix::inline store::engine {

Refusal cannotOpen(const QString& table);
/// `damage` is the error that names the file and what is wrong with it.
Refusal cannotOpenDamaged(const QString& table, const Error& damage);
Refusal cannotLockRecord(const QString& table);
Refusal cannotLockHeader(const QString& table);
Refusal cannotLockTable(const QString& table);
Refusal cannotZap(const QString& table);

} // namespace obrix::inline store::engine
