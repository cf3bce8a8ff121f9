#pragma once

#include "framework/data/books.h"

// The joinery's workshop keeps desk P2 in an installation of its own. Each month's end its books arrive at the office
// as a pack, which is unpacked into the office's import folder, and the office merges the desk's documents from there.
namespace obrix::test {

/// The workshop's installation, with the partners and the desk it shares with the office, and the office's settings
/// that admit the desk from that folder.
void setUpWorkshop(Books& office);

/// The workshop's own work of a month in its books: a sale of offcuts and a purchase of glue on desk P2, and the
/// closing of its cash desk when `closes`.
void workAtWorkshop(Books& workshop, Period month, bool closes);

/// The workshop's month: a sale of offcuts and a purchase of glue on desk P2, and, when the office closes the month
/// too, the closing of its cash desk. The office then merges them; gives how many cash documents it took.
int mergeWorkshopMonth(Books& office, Period month, bool closes);

} // namespace obrix::test
