/*
 * Exports datasets to workbooks through formats::writeXls and asks for file names. copytoxls shows
 * progress and turns a file error into a message and false. exportToXls lets the user choose
 * between that and a plain write, whose errors are refused. ulozxls only obtains a name and writes
 * nothing.
 */
#include "framework/ui/spreadsheets.h"

#include "framework/data/books.h"
#include "framework/data/translation.h"
#include "framework/formats/xls.h"
#include "framework/ui/messages.h"

namespace obrix::ui {

bool copytoxls(Books& books, const Dataset& rows, const QString& file)
{
    // The notice comes once for each memo field and does not stop the export; the memos are left
    // out below.
    for (const Field& field : rows.fields())
        if (field.type == FieldType::Memo)
            oznam(books, "Neznamý typ M");

    const auto path = file.isEmpty() ? pickNewFile(books, {"Zadejte název exportního souboru", "EXPORT", {"XLS"}})
                                     : books.station.path(file);
    // No path means that the picker was cancelled, so nothing is reported.
    if (!path)
        return false;
    try {
        // The window lives inside the try block, so it is destroyed before the handler shows the
        // error.
        ProgressWindow window(books, "Exportuji data do MS EXCELu ... ", true);
        formats::writeXls(*path, rows,
                          {.fontSize = 8, .withTimes = false, .withMemos = false, .progress = window.progress()});
        return true;
    } catch (const FileError& error) {
        stop(books, error.text(), "Upozornění...");
        return false;
    }
}

bool exportToXls(Books& books, const Dataset& rows, const QString& file)
{
    if (jistota(books,
                "Použít ke generování program MS EXCEL ?\n"
                "Export bude trvat déle, ale datumy budou v českém formátu.",
                true))
        return copytoxls(books, rows, file);
    refusingFileErrors([&] { formats::writeXls(books.station.path(file), rows); });
    return true;
}

QString ulozxls(Books& books, const QString& prompt)
{
    // The translated prompt serves as both the title and the caption of the name box.
    const QString caption = tx(books.station, prompt);
    return pickNewFile(books, {.title = caption, .types = {"XLS"}, .nameCaption = caption, .buttonCaption = "EXPORT"})
        .value_or(QString());
}

} // namespace obrix::ui
