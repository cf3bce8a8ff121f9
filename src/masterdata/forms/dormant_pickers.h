#pragma once

#include "framework/data/books.h"
#include "framework/ui/forms.h"

// A code with its name, picked from its list: a cash desk, a centre, a type of invoices.
namespace obrix::masterdata {

/// "Pokladna:" and the desk's name.
void zq_pokl(ui::Form& form, Books& books, QString& desk);
/// "Středisko:" and the centre's name.
void zq_stred(ui::Form& form, Books& books, int& centre);
/// "Druh faktur:" and the type's name; a side "D" or "O" offers only the types of that side, a blank one all.
void zq_drufa(ui::Form& form, Books& books, QString& type, const QString& smer = " ");

} // namespace obrix::masterdata
