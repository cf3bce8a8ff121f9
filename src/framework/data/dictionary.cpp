#include "framework/data/dictionary.h"

#include "framework/data/aliases.h"

#include <algorithm>
#include <map>

namespace obrix::inline data {
namespace {

QString keyOf(const Structure& structure)
{
    static const std::map<QString, QString> keys = {
        {"POKL", "DRUPO"},   {"UCTYB", "DRUUC"}, {"DRUFAKT", "DRUFA"}, {"DANDOK", "DRUDD"},
        {"DRUDOKL", "DRUH"}, {"MENY", "MENA"},   {"STR", "SCIS"},      {"SYUCTY", "SUCET"},
        {"ANUCTY", "AUCET"}, {"DIVIZE", "DCIS"}, {"UZAKAZ", "ZCIS"},   {"VYKAZY", "RADEK"},
    };
    const auto found = keys.find(structure.name());
    return found == keys.end() ? QString() : found->second;
}

Declaration declare(const QString& alias, const Structure& structure, Home home)
{
    return {alias.toUpper(), &structure, home, keyOf(structure), indexesOf(structure)};
}

} // namespace

std::vector<Index> indexesOf(const Structure& structure)
{
    if (const QString key = keyOf(structure); !key.isEmpty())
        return {Index{key}};
    return indexesOf(structure.name());
}

std::vector<Index> indexesOf(const QString& table)
{
    // Each index slows every write, so only the look-ups in tables that grow large have one.
    static const std::map<QString, std::vector<Index>> indexes = {
        // The list of customers to remind takes each customer's name, town and reminder marks from an index alone.
        {"AFM", {Index{"FCIS"}, Index{"FICO"}, Index{"FCIS", "FNA1", "FOBE", "UPOM_EML", "UPOM_ADR", "UPOM_DAT"}}},
        {"POKLADNA", {Index{"ID"}, Index{"IDH"}, Index{"OZNPO", "OBDPO", "CVUPO"}}},
        {"PLATBY", {Index{"ID"}, Index{"BANPL", "OBDPL", "CVUPL"}, Index{"CISPL"}}},
        // No index begins with the settled mark: SQLite, knowing nothing of how many rows a value has, would weigh it
        // alike with the symbol's and might take it for a search by symbol. The posted mark may lead, since no search
        // joins it to a symbol and the unposted issued invoices ("not received") have no side to seek. The one by
        // currency finds the candidates of a payment run, the open invoices by currency and payment order, by due date.
        // With the remainder in it too, SQLite would read that index alone in a search for any open issued invoice with
        // a remainder, and go through all the received ones first, where the table gives one among its first rows. The
        // side alone and the period alone keep their invoices in record order, in which the browses read them.
        {"FAKTURY",
         {Index{"ID"}, Index{"CISFA"}, Index{"CFMFA"}, Index{"ICOFA"}, Index{"SMEFA", "OBDFA", "SBOFA"},
          Index{"SBOFA", "SMEFA"}, Index{"SMEFA", "ZRUFA"}, Index{"ZUCFA", "SMEFA", "OBDFA"},
          Index{"SMEFA", "ZRUFA", "CIZMFA", "PLCFA", "DATFA"}, Index{"SMEFA"}, Index{"OBDFA"},
          // The invoices of a side by settled mark and due date, for a register filtered on both.
          Index{"SMEFA", "ZRUFA", "DATFA"},
          // The open invoices of a side by due date, with all that the list of customers to remind sums of them, so
          // that it reads no invoice. The settled mark is a column too: SQLite takes from an index only its columns,
          // not its condition. Whether any issued invoice is open with a remainder is sought below and above "D".
          Index{"!ZRUFA", "SMEFA", "ZRUFA", "DATFA", "CFMFA", "ZBYFA"},
          // The open invoices alone in record order, for the lists of them, which would otherwise pass all the settled
          // ones on the way. Holding none of the others, it is no help to any search by another field.
          Index{"!ZRUFA"},
          // The deleted invoices of a side, so that the browse counts the invoices before its open period without
          // reading the deleted mark of each.
          Index{"SMEFA", onlyDeleted}}},
        {"FAKTURYR", {Index{"KODFA"}}},
        {"DOKLFR", {Index{"KODDO"}}},
        {"PLAFA", {Index{"ZIDPL"}, Index{"ZIDFA"}}},
        {"OPISY", {Index{"CIS"}}},
        {"PDP_ZAZ", {Index{"DID"}}},
        // The long indexes of the two books hold all that the turnover selection reads, in the order of its grouping.
        // With the type beside the ID, the search for lines without a document needs no row of a line that has one.
        {"HLAKNIF",
         {Index{"DID", "DTYP"}, Index{"SID"}, Index{"OBDOBI"},
          Index{"UCET", "OBDOBI", "STR", "ZAK", "SPARZN", "MD", "DAL", "EXPORT"}}},
        {"IDOKLADY", {Index{"ID"}, Index{"DOKLAD"}, Index{"OBDOBI"}}},
        {"KNIHA",
         {Index{"DID"}, Index{"DOKLAD"}, Index{"OBDOBI"},
          Index{"UCET", "OBDOBI", "STR", "ZAK", "SPARZN", "MD", "DAL", "ZUST", "DOKLAD"}}},
        {"DANE_ID", {Index{"ID"}, Index{"ID_IDOKL"}}},
        {"AKCE", {Index{"ID"}, Index{"CAS"}}},
        // An import reads the records of its own rows alone, and of the rest only those that wait in the buffer,
        // however many earlier files left theirs. The fingerprint alone tells a record apart, and the buffer's name
        // beside it would only make the index larger, which every record of a file has to find its place in.
        {"TAKEN_INVOICES", {Index{"SHA256"}, Index{"ID"}}},
    };
    const auto found = indexes.find(table);
    return found == indexes.end() ? std::vector<Index>() : found->second;
}

QStringList indexedOutsideDictionary()
{
    return {"TAKEN_INVOICES"};
}

const std::vector<Declaration>& dictionary()
{
#define OBRIX_DECLARE(Row, alias, home) declare(#alias, Row::structure(), Home::home),
    static const std::vector<Declaration> declarations = {OBRIX_ALIASES(OBRIX_DECLARE)};
#undef OBRIX_DECLARE
    return declarations;
}

const Declaration* soubory(QStringView alias)
{
    const auto found = std::ranges::find(dictionary(), alias.toString().toUpper(), &Declaration::name);
    return found == dictionary().end() ? nullptr : &*found;
}

} // namespace obrix::inline data
