#pragma once

#include "bankimport/rules/staging.h"

namespace obrix::bankimport {

/// `natpl`: the bank import to run, of the rows offered.
std::optional<Nastimp> natpl(Books& books, const std::vector<Nastimp>& imports);

struct ChosenFile {
    QString name;
    int statement = 0;
};
/// `natpls`: the file to load, and the statement number typed for a file that gives none.
std::optional<ChosenFile> natpls(Books& books, const std::vector<Psoubory>& files);

/// `fmkurs`: the rate of a currency on a day, as the user leaves it.
Decimal fmkurs(Books& books, const QString& currency, QDate day, Decimal proposed);

/// `vstbp`: the review of the staged items. `save` stores them, holding the locks, and may refuse: the review then
/// stays open with its edits. `heldLeft` counts the items held in the bank book already that are still marked so: the
/// save asks before storing them again. True when they were stored.
bool vstbp(Books& books, Staging& staging, int alreadyHeld, const std::function<int()>& heldLeft,
           const std::function<void(const std::vector<Platbyd>&)>& save);

} // namespace obrix::bankimport
