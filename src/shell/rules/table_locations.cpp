/*
 * Looks up a fixed list of table names in the station's search folders and pairs each name with
 * the first folder that holds it, so the order of those folders decides which copy is reported.
 */
#include "shell/rules/table_locations.h"

namespace obrix::shell {
namespace {

constexpr std::array mainTables{
    "AFM",      "ANUCTY",   "CCENIK",   "CFLOW1",   "CFLOW2",  "DANDOK",   "DANEJ",  "DIVIZE", "DOD",     "DODF",
    "DODN",     "DOKLAD",   "DOKLAD1",  "DOKLAD2",  "DOKLADZ", "DOKLFD",   "DOKLFN", "DOKLFR", "DRUFAKT", "FAKTURY",
    "FAKTURYD", "FAKTURYN", "FAKTURYR", "FAKTVZ",   "HLAKNIF", "IDOKLADY", "KNIHA",  "MENY",   "NASTIMP", "OPISY",
    "PLAFA",    "PLATBY",   "POKL",     "POKLADNA", "PREDKB",  "ROZV1",    "ROZV2",  "STR",    "SYUCTY",  "UCTYB",
    "UDOD",     "UHRADYK",  "UHRADYO",  "UZAKAZ",   "VSTUP",   "VYSL1",    "VYSL2",  "ZAPOCTY"};

} // namespace

std::vector<TableLocation> tableLocations(Station& station)
{
    const QStringList folders = station.searchFolders();
    std::vector<TableLocation> locations;
    for (const char* table : mainTables) {
        // The search stops at the first match, so a second copy in a later folder does not appear
        // in the result.
        const auto found =
            std::ranges::find_if(folders, [&](const QString& folder) { return station.store.exists(folder, table); });
        // A table found nowhere still gets its row, which keeps one entry per name in the order of
        // the list.
        locations.push_back({table, found == folders.end() ? "Nenalezen" : *found});
    }
    return locations;
}

} // namespace obrix::shell
