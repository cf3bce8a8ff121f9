#pragma once

#include "framework/data/books.h"
#include "framework/ui/messages.h"

namespace obrix::posting {

/// Repairs a stored document in place: `form` gets it as just read under its record lock, and stores it itself; true
/// when it did. The lock is given back before the outcome is told, so that no other station waits on a message box.
template <class Row>
void repairUnderLock(Books& books, Table<Row>& table, Row document, const std::function<bool(const Row&)>& form)
{
    Lock lock = table.lock(document);
    const bool saved = !document.deleted && form(document);
    lock.release();
    if (saved)
        ui::oznam(books, "Oprava byla uložena.");
    else
        ui::stop(books, "Oprava nebyla uložena.");
}

} // namespace obrix::posting
