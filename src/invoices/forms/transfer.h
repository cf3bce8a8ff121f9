#pragma once

#include "framework/store/scratch_folder.h"
#include "invoices/rules/buffer.h"

#include <memory>

// The buttons of the buffer list that move unsaved invoices to and from another installation. Each tells the user
// itself how it went.
namespace obrix::invoices {

/// "na disketu": the whole buffer into a folder that the user picks.
void exportToFolder(Books& books, const Buffer& buffer);
/// "z diskety": a pair from a folder that the user picks. True when the buffer may have changed.
bool importFromFolder(Books& books, const Buffer& buffer);

/// The pair of a send, in a folder of this program's own: another copy of the program that sends meanwhile from the
/// same start folder writes its pair beside it, not over it.
using SendingPair = std::unique_ptr<ScratchFolder>;

/// The first half of sending on store, before the rows leave the buffer: writes the pair of the rows that go.
SendingPair prepareSending(Books& books, const Buffer& buffer, bool onlyMarked);
/// The second half, once the store is over: packs the pair and puts the archive on the server under a name that no
/// other sender's archive has there. True when it went.
bool send_ftp(Books& books, const Buffer& buffer, const SendingPair& pair);

/// "z ftp": takes the invoice archives from the server, and reads the one that the user chooses. True when the buffer
/// may have changed.
bool receive_ftp(Books& books, const Buffer& buffer);

} // namespace obrix::invoices
