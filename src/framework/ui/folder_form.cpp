/*
 * Keeps one current folder, which searching replaces and creating moves into the new subfolder;
 * confirming gives it back.
 */
#include "framework/ui/folder_form.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/values/paths.h"

#include <QDir>

namespace obrix::ui {

std::optional<QString> md(Context context, const QString& start)
{
    QString folder = context.zq.station.path(start);
    QString newName;
    // Giving up the search keeps the folder chosen before.
    const auto search = [&] { folder = pickFolder(context, "Zvolte adresář", folder).value_or(folder); };
    const auto create = [&] {
        const QString name = std::exchange(newName, {}).trimmed();
        const QString path = resolvePath(folder, name);
        // The name is checked first, so that one with a path in it creates nothing. mkpath also
        // succeeds for a folder that exists, which is then simply chosen if writable.
        if (!isBareFileName(name) || !QDir().mkpath(path) || !QFileInfo(path).isWritable())
            throw Refusal("Adresář nemohl být vytvořen !");
        folder = path;
    };

    Form form(context, "Vyhledání složky (adresáře):");
    form.row("Vybraná složka (adresář):", shown(folder).chars(45).wide(), button("hledej", search));
    form.row("> vytvoř složku:", text(newName, 8).live(),
             button("Vytvoř novou složku (MD)", create).enabledIf([&] { return !newName.isEmpty(); }));
    form.buttons(okButton("O K"), cancelButton());
    return form.run() ? std::optional(folder) : std::nullopt;
}

} // namespace obrix::ui
