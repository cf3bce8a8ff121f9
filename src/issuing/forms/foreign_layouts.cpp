/*
 * Checks the suffix of a user's invoice layout and creates the layout's file when it is missing.
 */
#include "issuing/forms/foreign_layouts.h"

#include "framework/report/layout_files.h"
#include "framework/values/errors.h"

#include <QSaveFile>

namespace obrix::issuing {

std::optional<QString> layoutSuffixFault(const QString& suffix)
{
    // An empty suffix passes, and spaces around it do not count.
    if (std::ranges::all_of(suffix.trimmed(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    return QStringLiteral("Označení sestavy smí obsahovat jen písmena a číslice.");
}

namespace {

bool isUsers(const QString& path)
{
    // An empty path means that nothing was found, and a leading colon marks a Qt resource built
    // into the program.
    return !path.isEmpty() && !path.startsWith(u':');
}

} // namespace

QString makeForeignLayout(const QStringList& folders, const QString& folder, const QString& name)
{
    if (const QString found = report::findLayout(name, folders); isUsers(found))
        return found;
    const QString from = report::findLayout("faktc", folders);
    const QString text = isUsers(from)
                             ? report::layoutText(from)
                             : QStringLiteral("# The foreign-language invoice of a form.\nextends: tifaktc\n");
    const QString path = QDir(folder).filePath(name + ".yaml");
    // QSaveFile puts the file in place only on commit, so a failed write leaves no half-written
    // layout.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        throw Refusal("Sestavu " + path + " nelze zapsat.");
    return path;
}

} // namespace obrix::issuing
