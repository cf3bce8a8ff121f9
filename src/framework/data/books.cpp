/*
 * Binds each table of the dictionary to the folder where it belongs. Company tables are looked for
 * along the search folders, while work and common tables each come from a single folder of the
 * station.
 */
#include "framework/data/books.h"

namespace obrix::inline data {

Books::Books(Zq& zq) : Books(zq, zq.station.companyFolder(), zq.station.searchFolders(), Access::Shared) {}

Books::Books(Zq& zq, const QString& folder, Access access)
    : Books(zq, zq.station.path(folder), {zq.station.path(folder)}, access)
{}

// clang-format off
#define OBRIX_OPEN(Row, alias, home) , alias(table(#alias, Home::home))
// The table members are declared after searchFolders_ and access_ because table() reads both while
// it initializes them.
Books::Books(Zq& zq, QString folder, QStringList searchFolders, Access access)
    : zq(zq), station(zq.station), folder(std::move(folder)), searchFolders_(std::move(searchFolders)), access_(access)
      OBRIX_ALIASES(OBRIX_OPEN)
{}
#undef OBRIX_OPEN
// clang-format on

QString Books::folderOf(Home home) const
{
    return home == Home::Company ? folder : home == Home::Work ? station.workFolder() : station.commonFolder();
}

QString Books::folderOf(const QString& alias, Home home) const
{
    // The first folder that holds the table wins, so the order of the search folders matters.
    if (home == Home::Company)
        for (const QString& searched : searchFolders_) {
            try {
                if (station.store.exists(searched, alias.toUpper()))
                    return searched;
            } catch (const FileError&) {
                // A damaged database must not pass for a folder without the table.
                return searched;
            }
        }
    return folderOf(home);
}

AnyTable Books::table(const QString& alias, Home home) const
{
    if (home == Home::Company)
        return station.store.table(searchFolders_, alias.toUpper(), access_);
    // Access applies to company tables only; the others are opened without it.
    return station.store.table({folderOf(home)}, alias.toUpper());
}

} // namespace obrix::inline data
