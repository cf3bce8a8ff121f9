#include "framework/formats/ini_file.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"

#include <QRegularExpression>

namespace obrix::formats {
namespace {

/// The lines of the file, ended by CR LF, LF or CR alone. A file that an editor saved in UTF-8 begins with its mark.
QStringList linesOf(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    const QByteArray bytes = readBytes(path);
    const QString text =
        bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.sliced(3)) : decode(bytes, CodePage::Windows1250);
    static const QRegularExpression ends("\r\n|\r|\n");
    return text.split(ends, Qt::SkipEmptyParts);
}

bool isSame(const QString& written, const QString& name)
{
    return written.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

/// The lines of a section's head and of a key in it; -1 for what is missing.
std::pair<qsizetype, qsizetype> locate(const QStringList& lines, const QString& section, const QString& key)
{
    qsizetype head = -1;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (head < 0) {
            if (isSame(lines[at], "[" + section + "]"))
                head = at;
        } else if (lines[at].trimmed().startsWith(u'[')) {
            break;
        } else if (isSame(lines[at].section(u'=', 0, 0), key)) {
            return {head, at};
        }
    }
    return {head, -1};
}

} // namespace

QString readIni(const QString& path, const QString& section, const QString& key)
{
    const QStringList lines = linesOf(path);
    const auto [head, entry] = locate(lines, section, key);
    return entry < 0 ? QString() : lines[entry].section(u'=', 1).trimmed();
}

void writeIni(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QStringList lines = linesOf(path);
    const QString line = key + "=" + value;
    const auto [head, entry] = locate(lines, section, key);
    if (entry >= 0)
        lines[entry] = line;
    else if (head >= 0)
        lines.insert(head + 1, line);
    else
        lines << "[" + section + "]" << line;
    writeBytes(path, encode(lines.join("\r\n") + "\r\n", CodePage::Windows1250));
}

} // namespace obrix::formats
