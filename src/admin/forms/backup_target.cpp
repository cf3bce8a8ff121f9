/*
 * Shows the dialog in which the user picks drive A, drive B or a folder, and turns the choice into
 * a BackupTarget. The direction changes only the heading and, for a restore, the background to
 * red.
 */
#include "admin/forms/backup_target.h"

#include "admin/rules/diskette.h"
#include "framework/ui/forms.h"

namespace obrix::admin {

using namespace ui;

std::optional<BackupTarget> fm_zaloha(Books& books, BackupDirection direction, const QString& folder)
{
    enum class Target { DriveA, DriveB, Folder };
    Target cil = Target::Folder;
    QString cesta = folder;
    // Browsing also selects the folder option, so a path just picked is not ignored in favour of a
    // drive. Cancelling the picker keeps the earlier path.
    const auto browse = [&] {
        cil = Target::Folder;
        cesta = pickFolder(books, "Zvolte adresář", cesta).value_or(cesta);
    };

    const bool restoring = direction == BackupDirection::Restore;
    Form form(books, books.zq.fmtext);
    form.translated();
    if (restoring)
        form.setBackground(QColor(192, 0, 0));
    form.row(label(restoring ? "Obnovení datových souborů ze zálohy" : "Uložení datových souborů do zálohy",
                   TextStyle::Heading));
    // The labels follow the order of `Target`; reordering one without the other would return the
    // wrong drive.
    form.row(options(cil, {"Disketa A:", "Disketa B:", "Na zvolené cestě:"}).across(false));
    form.row(text(cesta).chars(50).readOnly().wide().tip("Cesta se zálohou").onDoubleClick(browse),
             // Enter goes on from the choice to "O K"; the folder picker has a key of its own.
             button("...", browse).tip("Vyhledat složku se zálohou.").key(Qt::Key_F4).tabStop(false).returnsFocus());
    form.buttons(okButton("O K").tip("Potvrdit volbu."), cancelButton("K O N E C").tip("Návrat do hlavního menu."));
    if (!form.run())
        return std::nullopt;
    if (cil == Target::Folder)
        return BackupTarget{cesta};
    return BackupTarget{driveFolder(books.station, cil == Target::DriveA ? u'A' : u'B'), true};
}

} // namespace obrix::admin
