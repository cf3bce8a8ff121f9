// The old year's folder that the year transfer reads, described by lines (see table_lines.h): rows of its tables, and
// tables laid out as an older version had them; besides, a line "=NAME\tRECNO\tFIELD=cell" writes a cell as another
// program might, past the store: an integer, a real or a text, whatever its field. The old folder starts with one
// company record and every table that the steps read; the new folder has those tables, empty. The transfer of every
// step is refused by name or stored, and what it stores is all that the new fields can hold; the old folder is only
// read, and a second run carries nothing twice.
#include "station.h"
#include "table_lines.h"

#include "framework/data/dictionary.h"
#include "framework/data/zq.h"
#include "novyr/rules/documents.h"
#include "novyr/rules/run.h"

#include <sqlite3.h>

using namespace obrix;

namespace {

QStringList transferredTables()
{
    QStringList tables = novyr::codeListTables();
    tables << novyr::cashTables() << novyr::bankTables() << novyr::invoiceTables();
    tables.removeDuplicates();
    return tables;
}

/// Writes the cells of the lines that begin with "=" into the database file, as SQLite takes them.
void writeCells(const QString& database, const QStringList& tables, const QString& text)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        std::abort();
    static const QRegularExpression name("^[A-Z][A-Z0-9_]{0,9}$");
    for (const QString& line : text.split(QRegularExpression("[\r\n]"))) {
        const QStringList items = line.mid(1).split(u'\t');
        bool numbered = false;
        const qint64 recno = items.value(1).toLongLong(&numbered);
        const QString table = items.front().trimmed().toUpper(), field = items.value(2).section(u'=', 0, 0);
        if (!line.startsWith(u'=') || !tables.contains(table) || !numbered || !name.match(field).hasMatch())
            continue;
        sqlite3_stmt* update = nullptr;
        const QByteArray sql = ("UPDATE \"" + table + "\" SET \"" + field + "\" = ? WHERE _recno = ?").toUtf8();
        // A field that the table lacks has no column.
        if (sqlite3_prepare_v2(handle, sql.constData(), -1, &update, nullptr) != SQLITE_OK)
            continue;
        const QString cell = items[2].section(u'=', 1);
        bool integer = false, real = false;
        const qint64 number = cell.toLongLong(&integer);
        const double fraction = cell.toDouble(&real);
        const QByteArray text = cell.toUtf8();
        if (integer)
            sqlite3_bind_int64(update, 1, number);
        else if (real)
            sqlite3_bind_double(update, 1, fraction);
        else
            sqlite3_bind_text(update, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 2, recno);
        sqlite3_step(update);
        sqlite3_finalize(update);
    }
    sqlite3_close(handle);
}

/// Whether every cell of the folder's tables holds what its field can.
bool allFit(Store& store, const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        if (const AnyTable table = store.table({folder}, name);
            table.exists() && table.firstMisfit({.withDeleted = true}, table.fields()))
            return false;
    return true;
}

/// The old folder before the lines, made once and copied for each input.
struct OldYear {
    OldYear()
    {
        Store store;
        store.skipDiskSyncInTemporaryFolders();
        for (const QString& name : transferredTables())
            for (const QString& folder : {old(), fresh()})
                store.create(folder, name, soubory(name)->fields());
        fuzz::applyLines(store, old(), {"DOD"}, "DOD\tFMTEXT=Truhlářství 2011");
    }

    /// The new folder has its tables, as the structure repair that the transfer begins with leaves it.
    QString old() const { return root.filePath("UCTO2011"); }
    QString fresh() const { return root.filePath("UCTO2012"); }

    QTemporaryDir root;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const OldYear made;
    static const QStringList tables = transferredTables();
    const QString start = fuzz::freshFolder();
    const novyr::Folders folders{start + "/UCTO2011", start + "/UCTO2012"};
    for (const auto& [from, to] : {std::pair(made.old(), folders.old), {made.fresh(), folders.fresh}})
        if (!QDir().mkpath(to) ||
            !QFile::copy(from + u'/' + Store::databaseFileName, to + u'/' + Store::databaseFileName))
            std::abort();
    fuzz::TestStation test(start);
    Store& store = test.station.store;
    const QString lines = QString::fromUtf8(fuzz::bytesOf(data, size));
    fuzz::applyLines(store, folders.old, tables, lines);
    writeCells(folders.old + u'/' + Store::databaseFileName, tables, lines);
    const QStringList old = fuzz::tableContents(store, folders.old, tables);

    Zq zq(test.station);
    novyr::Options options = novyr::Options::of(novyr::turnOfYear(2012));
    options.oldFolder = "UCTO2011";
    options.newFolder = "UCTO2012";
    const novyr::CodeListAnswers answers{.windowTitle = "Truhlářství 2012", .previousYear = "UCTO2011/"};
    try {
        (void)novyr::preview(zq, options, folders);
        novyr::transfer(zq, options, folders, answers);
    } catch (const Refusal& error) {
        fuzz::refused(error);
        fuzz::require(fuzz::tableContents(store, folders.old, tables) == old);
        return 0;
    }
    const QStringList carried = fuzz::tableContents(store, folders.fresh, tables);
    fuzz::require(allFit(store, folders.fresh, tables));
    novyr::transfer(zq, options, folders, answers);
    fuzz::require(fuzz::tableContents(store, folders.fresh, tables) == carried);
    fuzz::require(fuzz::tableContents(store, folders.old, tables) == old);
    return 0;
}
