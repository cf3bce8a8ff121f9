#pragma once

#include "framework/store/store.h"
#include "framework/store/tests/entry.table.h"
#include "support/core/files.h"
#include "support/core/printers.h"

namespace obrix::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// One station's store, which remembers why an opening failed.
struct TestStore : Store {
    TestStore()
    {
        skipDiskSyncInTemporaryFolders();
        openingFailed = [this](const QString& why) { reason = why.toStdString(); };
    }

    Table<Entry> entriesIn(const TempFolder& folder, Access access = Access::Shared)
    {
        return Table<Entry>(table({folder.path()}, "entries", access));
    }
    Table<Entry> createIn(const TempFolder& folder, const Fields& fields = Entry::structure().fields())
    {
        create(folder.path(), "ENTRIES", fields, {{"CODE"}, {"PERIOD", "NUMBER"}});
        return entriesIn(folder);
    }

    std::string reason;
};

/// A folder with an empty table, and two stations, of which only the first has used it.
struct StoreFixture : testing::Test {
    void add(const QStringList& codes)
    {
        for (const QString& code : codes)
            entries.append({.code = code});
    }

    TempFolder folder;
    const QString database = folder / Store::databaseFileName;
    TestStore store, other;
    Table<Entry> entries = store.createIn(folder);
    Table<Entry> theirs = other.entriesIn(folder);
};

/// The codes of the selected rows, with blanks between them.
inline QString codes(const Query<Entry>& query)
{
    QStringList found;
    query.forEach([&](const Entry& row) { found << row.code; });
    return found.join(u' ');
}

/// The file that the FileError of `action` names.
inline QString failingFile(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        return error.path();
    }
    return "(no error)";
}

} // namespace obrix::test
