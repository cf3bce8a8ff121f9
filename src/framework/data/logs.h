#pragma once

#include "framework/data/interaction.h"

#include <exception>

namespace obrix::inline data {

class Books;
struct Station;

/// The numbers under which errors are logged. A notable happening that is no error has 0.
namespace ErrorNumber {
constexpr int file = 1;
constexpr int program = 2;
constexpr int unexpected = 3;
} // namespace ErrorNumber

/// What the error log and the error form say of a failure: its number, its text and where it happened.
ErrorReport reportOf(const std::exception& exception);

/// Appends an entry to the error log "chyby.!!!", and to the table `CHYBY` where there is one. The entry outlives the
/// rollback of a running transaction. Never fails.
void logError(Station& station, ErrorReport report);
/// Appends to the error log what the user chose in the error form.
void logErrorAnswer(const Station& station, bool goesOn);

/// Records an administrative event in the company's table `AKCE`, unless the company keeps none. The event outlives
/// the rollback of a running transaction; when it cannot be written, only the error log learns of it.
void uloz_akci(Books& books, const QString& kind, const QString& text, const QString& attachment = {});

} // namespace obrix::inline data
