#pragma once

#include "framework/data/books.h"

// Each of these tells the user itself why it failed.
namespace obrix::admin {

/// Backs a data folder up to where the user says, proposing `czaloha`, or the folder `zal` when that is empty. True
/// when the whole set has been stored.
bool zuloz(Books& books, const QString& zcesta, const QString& czaloha = {});

/// Restores a data folder from the set that the user points to, and gives the date of that backup.
std::optional<QDate> zobnov(Books& books, const QString& zcesta, const QString& czaloha = {});

/// The quick backup of the company, without a dialog; see writeQuickBackup. Refused while other stations are
/// registered.
bool zaloha_aut(Books& books, const QString& name = {}, const QString& into = {});

} // namespace obrix::admin
