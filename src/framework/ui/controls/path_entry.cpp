/*
 * Builds the form row in which a folder, or one named file, is typed or picked, and keeps its path
 * as short as it can. When the box is left, `checkedPath` tests the text and rewrites it through
 * `mincesta`; a refusal is shown and the typed text stays. The browse button writes to the same
 * binding.
 */
#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/values/paths.h"

#include <QDir>

namespace obrix::ui {

namespace {

QString existingFile(const Station& station, const QString& typed, const QString& fileName)
{
    // A text that holds the file name anywhere, in either case, counts as the whole path.
    // Otherwise the name is added: "data" and "a.txt" give "data/a.txt".
    const QString path = station.path(typed.contains(fileName, Qt::CaseInsensitive) ? typed : typed + '/' + fileName);
    if (!QFileInfo(path).isFile())
        throw Refusal("Soubor se na zadané cestě nenachází.", Refusal::Style::Stop, "Cesta");
    return path;
}

/// What the box holds once it is left. It reports what is wrong, but lets the user go on.
QString checkedPath(Zq& zq, const QString& typed, const QString& fileName)
{
    const Station& station = zq.station;
    try {
        if (!fileName.isEmpty())
            return mincesta(station.startFolder, existingFile(station, typed, fileName));
        if (!QFileInfo(station.path(typed)).isDir()) {
            // Declining keeps the text as typed, though the folder does not exist.
            if (!jistota(zq, "Požadovaná složka neexistuje.\nMá se vytvořit ?", true, "Dotaz"))
                return typed;
            if (!QDir().mkpath(station.path(typed)))
                throw Refusal("Složku " + typed + " nelze vytvořit.", Refusal::Style::Stop, "Oznámení");
        }
        return mincesta(station.startFolder, typed);
    } catch (const Refusal& refusal) {
        zq.show(refusal);
        return typed;
    }
}

} // namespace

// A target that does not exist comes back only trimmed, and the start folder itself becomes an
// empty text. Existing folders end in a slash.
QString mincesta(const QString& startFolder, const QString& path)
{
    const QFileInfo target(resolvePath(startFolder, path.trimmed()));
    if (!target.exists())
        return path.trimmed();
    const QString relative = QDir(startFolder).relativeFilePath(target.filePath());
    if (relative == ".")
        return {};
    // Steps up to the root would only hide where the folder is.
    const bool sharesFolder = target.filePath().section('/', 0, 1) == resolvePath(startFolder).section('/', 0, 1);
    // From "C:/obrix/prg" the folder "C:/obrix/data" shares "C:/obrix" and becomes "../data/",
    // while "D:/zal" shares nothing and stays "D:/zal/".
    const QString shortest = sharesFolder ? relative : target.filePath();
    return target.isDir() && !shortest.endsWith('/') ? shortest + '/' : shortest;
}

Part pathEntry(Binding path, const QString& zq_soubor)
{
    const auto rows = [path, zq_soubor](Form& form) {
        const Box box = text(path).chars(40).movesOnWhenFull(false).wide();
        const auto browse = [&form, path, zq_soubor, box] {
            const auto folder = pickFolder(form.zq(), "Zvolte adresář", path.get().toString());
            // The focus goes to the box first, so that leaving it later also checks and shortens
            // the picked path.
            box.focus();
            if (folder)
                path.set(zq_soubor.isEmpty() ? *folder : existingFile(form.zq().station, *folder, zq_soubor));
        };
        box.onDoubleClick(browse).onLeave([&form, path, zq_soubor] {
            if (const QString typed = path.get().toString().trimmed(); !typed.isEmpty())
                path.set(checkedPath(form.zq(), typed, zq_soubor));
        });
        form.row(box, button("...", browse).tabStop(false).tip("Zvolte adresář"));
    };
    return block(rows).wide();
}

} // namespace obrix::ui
