#pragma once

#include "framework/store/store.h"

namespace obrix::inline data {

/// The folder that a table lives in.
enum class Home {
    Company,
    /// The station's work folder, PRAC.
    Work,
    /// The folder that all companies of the installation share.
    Common,
};

/// What the structure repair makes a table from.
struct Declaration {
    /// The alias, which is the stored name too; in capitals.
    QString name;
    const Structure* structure;
    Home home;
    /// The code of a code list: of several rows with one code only the first counts. Empty for other tables.
    QString key;
    std::vector<Index> indexes;

    const Fields& fields() const { return structure->fields(); }
};

/// All the tables that aliases.h lists, in that order.
const std::vector<Declaration>& dictionary();

/// The declaration of an alias in any letter case; null when the dictionary has none.
const Declaration* soubory(QStringView alias);

/// The stored indexes of any table of that structure, in the dictionary or outside it.
std::vector<Index> indexesOf(const Structure& structure);
/// The same by the table's stored name, for a table outside the dictionary.
std::vector<Index> indexesOf(const QString& table);
/// The tables that a company gets at their first use, outside the dictionary, and that have stored indexes besides
/// the event log's: the reindexing rebuilds them where the company has them.
QStringList indexedOutsideDictionary();

} // namespace obrix::inline data
