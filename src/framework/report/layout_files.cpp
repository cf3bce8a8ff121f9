#include "framework/report/layout_files.h"

#include "framework/formats/code_page.h"
#include "framework/values/paths.h"

#include <QFile>
#include <QFileInfo>

namespace obrix::report {

LayoutError::LayoutError(const QString& file, int line, const QString& reason)
    : Refusal(line > 0 ? QString("%1, řádek %2: %3").arg(file, QString::number(line), reason) : file + ": " + reason,
              Style::Stop),
      file_(file), line_(line), reason_(reason)
{}

QString findLayout(const QString& name, const QStringList& folders)
{
    const QString file = name.trimmed() + ".yaml";
    if (!isBareFileName(file))
        return {};
    for (const QString& folder : folders)
        if (const QString path = resolvePath(folder, file); QFileInfo(path).isFile())
            return path;

    const QDir builtIn(":/layouts");
    if (builtIn.exists(file.toLower()))
        return builtIn.filePath(file.toLower());
    for (const QString& entry : builtIn.entryList(QDir::Files, QDir::NoSort))
        if (entry.compare(file, Qt::CaseInsensitive) == 0)
            return builtIn.filePath(entry);
    return {};
}

QString layoutText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw LayoutError(path, 0, "soubor nelze číst");
    // A layout is a page of text; a file far larger is no layout, and is refused before it is read.
    constexpr qint64 longest = 4 << 20;
    if (file.size() > longest)
        throw LayoutError(path, 0, "soubor je příliš velký");
    // Written by hand, it may have been saved in the code page of the system's other files.
    return formats::decodeUtf8Or1250(file.readAll());
}

} // namespace obrix::report
