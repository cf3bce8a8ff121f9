/*
 * Paths become absolute with forward slashes, and their names are then matched to the disk
 * regardless of letter case. relativePath relies on resolvePath for both of its sides, while the
 * last three functions work on the text alone and never look at the disk.
 */
#include "framework/values/paths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace obrix::inline values {
namespace {

QString withSlashes(const QString& path)
{
    return path.trimmed().replace(u'\\', u'/');
}

QString nameOnDisk(const QString& folder, const QString& name)
{
    // An exact match wins over an entry that differs only in case, and it spares listing the
    // folder.
    if (QFileInfo::exists(folder + name))
        return name;
    for (const QString& entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

} // namespace

QString resolvePath(const QString& folder, const QString& path)
{
    const QString wanted = QDir::cleanPath(QDir(withSlashes(folder)).absoluteFilePath(withSlashes(path)));
    if (QFileInfo::exists(wanted))
        return wanted;
    QString found;
    // found holds names already corrected, so the next lookup searches the folder as it is really
    // spelled.
    for (const QString& name : wanted.split(u'/', Qt::SkipEmptyParts)) {
        found += u'/';
        found += nameOnDisk(found, name);
    }
    return found;
}

QString relativePath(const QString& folder, const QString& path)
{
    const QString absolute = resolvePath(folder, path);
    const QString relative = QDir(resolvePath(folder)).relativeFilePath(absolute);
    // The slash is part of the test because a name such as "..x" still lies inside the folder.
    return relative == ".." || relative.startsWith("../") ? absolute : relative;
}

bool isBareFileName(const QString& name)
{
    const auto forbidden = [](QChar c) { return c < u' ' || c == u'/' || c == u'\\' || c == u':'; };
    return !name.isEmpty() && name != "." && !name.contains("..") && std::ranges::none_of(name, forbidden);
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(QString(path).replace(u'\\', u'/'));
}

QString withFinalSeparator(QString folder)
{
    folder = folder.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/'))
        folder += u'\\';
    return folder;
}

} // namespace obrix::inline values
