#pragma once

#include "statements/rules/layouts.h"

// Changes of the row numbers of a company's layout. Each is one transaction that moves a run of consecutively numbered
// rows together with the references to them; a reference of 0 is none and never moves. The rows stored on the accounts
// stay as they are. A Refusal changes nothing.
namespace obrix::statements {

/// `current` is 0 in an empty layout. Both give the new row.
Vykazy insertRowBefore(Table<Vykazy>& layout, int current);
Vykazy insertRowAfter(Table<Vykazy>& layout, int current);

/// Clears the references to the row, and lowers the run that follows it by one. Gives the row that followed.
std::optional<Vykazy> removeRow(Table<Vykazy>& layout, const Vykazy& row);

/// Gives the row `current` another number, and moves its run along.
void renumberRow(Table<Vykazy>& layout, int current, int number);

} // namespace obrix::statements
