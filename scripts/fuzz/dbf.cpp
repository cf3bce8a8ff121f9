// A DBF table with its memo file: the table, then (after the separator) the memo file.
#include "harness.h"

#include "framework/formats/dbf.h"

using namespace obrix;

// Opens the input as a table and turns every value into text; a FileError on the way is an
// accepted refusal.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto files = fuzz::pieces(data, size, 2);
    const QString folder = fuzz::freshFolder();
    const QString table = fuzz::writeFile(folder, "TABULKA.DBF", files[0]);
    if (files.size() > 1) {
        // FoxPro keeps memos in .FPT and dBASE in .DBT, so the same bytes can serve a table of
        // either kind.
        fuzz::writeFile(folder, "TABULKA.FPT", files[1]);
        fuzz::writeFile(folder, "TABULKA.DBT", files[1]);
    }
    try {
        const formats::DbfFile dbf(table, formats::CodePage::Dos852);
        fuzz::require(!dbf.fields().empty());
        const Dataset rows = dbf.dataset();
        fuzz::require(rows.fields().size() == dbf.fields().size());
        for (int row = 0; row < rows.size(); ++row)
            for (int field = 0; field < static_cast<int>(rows.fields().size()); ++field)
                (void)rows.at(row, field).toString();
        // DBF records count from 1, so size() is the number of the last one, and an empty table
        // has none.
        if (dbf.size() > 0)
            (void)dbf.record(dbf.size());
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    return 0;
}
