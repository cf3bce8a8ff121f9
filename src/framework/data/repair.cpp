#include "framework/data/repair.h"

#include "framework/data/books.h"
#include "framework/data/logs.h"
#include "framework/values/text.h"

#include <QDir>
#include <set>

namespace obrix::inline data {

namespace {

/// One table in the folder where the books find it, or else where it belongs, held exclusively from its first use.
class TableRepair {
public:
    TableRepair(Books& books, Declaration declared)
        : zq_(books.zq), store_(books.station.store), declared_(std::move(declared)),
          folder_(books.folderOf(declared_.name, declared_.home)), path_(QDir(folder_).filePath(declared_.name)),
          table_(store_.table({folder_}, declared_.name, Access::Exclusive))
    {}

    bool structure()
    {
        notice("Provádím kontrolu struktury tabulky " + declared_.name);
        if (!table_.exists())
            return changed([&] { create(); });
        if (!opened())
            return false;
        return std::ranges::equal(table_.fields(), declared_.fields(), &Field::sameLayout) ||
               changed([&] { rebuild(); });
    }

    bool indexes()
    {
        if (!table_.exists())
            return true;
        if (!opened())
            return false;
        notice("Čistím soubor " + declared_.name);
        // An empty table has nothing to pack.
        if (table_.hasRows({.withDeleted = true}))
            table_.pack();
        if (declared_.key.isEmpty() && !declared_.indexes.empty())
            notice("Ruším staré indexy");
        store_.reindex(folder_, declared_.name, possibleIndexes());
        return true;
    }

private:
    void notice(const QString& text) const { zq_.station.interaction.notice(text); }

    bool opened() const
    {
        try {
            table_.open();
            return true;
        } catch (const Refusal& refusal) {
            zq_.show(refusal);
            return false;
        }
    }

    bool changed(const std::function<void()>& change) const
    {
        try {
            change();
            return true;
        } catch (const std::runtime_error& error) {
            logError(zq_.station, {ErrorNumber::file, loggedText(error), "oprstru"});
            zq_.oznam("Nemohu opravit strukturu souboru " + path_);
            return false;
        }
    }

    void create()
    {
        notice(" Vytvářím soubor " + path_);
        QDir().mkpath(folder_);
        store_.create(folder_, declared_.name, declared_.fields(), declared_.indexes);
    }

    void rebuild()
    {
        notice(" Opravuji soubor " + path_);
        const Fields fields = table_.fields();
        std::vector<Record> left;
        store_.transaction({folder_}, [&] {
            left.clear();
            store_.rebuild(folder_, declared_.name, declared_.fields(), rowsToKeep(left));
            store_.reindex(folder_, declared_.name, declared_.indexes);
        });
        tellLeftOut(fields, left);
    }

    /// A code list keeps the first row of each code; the later ones of the same code go to `left`.
    std::vector<RecordNumber> rowsToKeep(std::vector<Record>& left) const
    {
        const int key = indexOf(table_.fields(), declared_.key);
        if (key < 0)
            return table_.recordNumbers();
        std::vector<RecordNumber> rows;
        std::set<QString> codes;
        table_.forEachRecord({.order = {{declared_.key}}}, [&](const Record& record) {
            if (codes.insert(record.values[key].toString()).second)
                rows.push_back(record.recno);
            else
                left.push_back(record);
        });
        return rows;
    }

    /// The rows left out are written whole into the error log, so that they can be entered again under a code of
    /// their own.
    void tellLeftOut(const Fields& fields, const std::vector<Record>& left) const
    {
        if (left.empty())
            return;
        for (const Record& record : left) {
            QStringList values;
            for (std::size_t field = 0; field < fields.size(); ++field)
                values << fields[field].name + "=" + record.values[field].toString().trimmed();
            logError(zq_.station,
                     {0,
                      "Soubor " + declared_.name + ": záznam " + QString::number(record.recno) + ", jehož " +
                          declared_.key + " opakuje dřívější záznam, nebyl převzat: " + values.join(", "),
                      "oprstru"});
        }
        zq_.oznam("Při opravě souboru " + path_ + " nebyly převzaty záznamy, jejichž " + declared_.key +
                  " opakuje dřívější záznam (" + QString::number(left.size()) + ").#Jsou zapsány v souboru chyby.!!!");
    }

    /// An older layout can lack a field that an index needs.
    std::vector<Index> possibleIndexes() const
    {
        std::vector<Index> possible;
        for (const Index& index : declared_.indexes) {
            if (std::ranges::all_of(index, [&](const QString& entry) {
                    return entry == onlyDeleted || table_.hasField(indexedField(entry));
                })) {
                notice("Indexuji " + declared_.name + " podle " + index.join('+') + " do souboru " + path_);
                possible.push_back(index);
            } else {
                // The user is to learn that this index is missing, so it stays a second before the next notice.
                zq_.station.interaction.hold(
                    "Soubor " + declared_.name + " - neexistující složka indexu " + index.join('+'), 1000);
            }
        }
        return possible;
    }

    Zq& zq_;
    Store& store_;
    Declaration declared_;
    QString folder_;
    QString path_;
    AnyTable table_;
};

/// Invoices had block codes before the codes had a list.
void listBlocksInUse(Books& books)
{
    Books company(books.zq, books.folder);
    std::set<QString, CzechLess> codes;
    company.faktury.all().forEach([&](const Faktury& invoice) { codes.insert(invoice.blok); });
    company.transaction([&] {
        for (const QString& code : codes)
            company.blokypoh.append({.drubl = code});
    });
}

/// A repair that made the list may have stopped before it listed the codes; a list that the user emptied while
/// invoices kept their codes lacks them too.
bool blocksUnlisted(Books& books)
{
    Books company(books.zq, books.folder);
    return company.blokypoh.exists() && !company.blokypoh.all().exists() && company.faktury.exists() &&
           company.faktury.where(Faktury::Blok != "").exists();
}

bool confirmed(Books& books, const QString& question)
{
    prginit(books);
    return books.zq.jistota(question + "#S datovými soubory nesmí nikdo pracovat.");
}

} // namespace

bool oprstru(Books& books, const QString& alias)
{
    const Declaration* declared = soubory(alias);
    if (!declared) {
        books.zq.oznam("SOUBORY: Soubor " + alias + " není deklarován !");
        return false;
    }
    const bool repaired = TableRepair(books, *declared).structure();
    books.zq.clearWait();
    return repaired;
}

bool vseoprav(Books& books, Repair repair)
{
    Store& store = books.station.store;
    const bool hadBlocks = store.exists(books.folder, "BLOKYPOH");
    bool all = true;
    for (const Declaration& declared : dictionary()) {
        if (declared.home == Home::Work)
            continue;
        TableRepair table(books, declared);
        all &= repair == Repair::Structures ? table.structure() : table.indexes();
    }
    // Their fields are their makers' to keep, so they are only reindexed, which needs none of the declaration's.
    if (repair == Repair::Indexes)
        for (const QString& name : indexedOutsideDictionary())
            all &= TableRepair(books, {name, nullptr, Home::Company, {}, indexesOf(name)}).indexes();
    if (repair == Repair::Structures &&
        ((!hadBlocks && store.exists(books.folder, "BLOKYPOH")) || blocksUnlisted(books)))
        listBlocksInUse(books);
    books.zq.clearWait();
    return all;
}

void opravaw(Books& books, bool automatic)
{
    if (!automatic && !confirmed(books, "Přejete si opravit struktury datových souborů ?"))
        return;
    vseoprav(books, Repair::Structures);
    reindex(books, true);
    uloz_akci(books, "SPRÁVA", "Provedena oprava struktur");
}

void reindex(Books& books, bool automatic)
{
    if (!automatic) {
        if (!confirmed(books, "Přejete si provést reindexaci souborů ?"))
            return;
        const Structure& events = Akce::structure();
        TableRepair(books, {events.name(), &events, Home::Company, {}, indexesOf(events)}).indexes();
    }
    vseoprav(books, Repair::Indexes);
    uloz_akci(books, "SPRÁVA", "Provedena reindexace");
}

} // namespace obrix::inline data
