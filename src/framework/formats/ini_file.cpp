#include "framework/formats/ini_file.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace obrix::formats {
namespace {

constexpr char utf8Mark[] = "\xEF\xBB\xBF";

/// The lines of the file, ended by CR LF, LF or CR alone, and the code they were in, as an editor may save the file:
/// code page 1250, or UTF-8 with its mark or without it. It is written again as it was read.
struct IniLines {
    QStringList lines;
    bool utf8 = false;
    bool marked = false;
};

IniLines linesOf(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    const QByteArray bytes = readBytes(path);
    IniLines read;
    read.marked = bytes.startsWith(utf8Mark);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(read.marked ? bytes.sliced(3) : bytes);
    // Without the mark the text must read as UTF-8 is meant: code page 1250 may happen to form it too.
    read.utf8 = !decoder.hasError() && (read.marked || meantAsUtf8(text));
    if (!read.utf8) {
        read.marked = false;
        text = decode(bytes, CodePage::Windows1250);
    }
    static const QRegularExpression ends("\r\n|\r|\n");
    read.lines = text.split(ends, Qt::SkipEmptyParts);
    return read;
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
    const QStringList lines = linesOf(path).lines;
    const auto [head, entry] = locate(lines, section, key);
    return entry < 0 ? QString() : lines[entry].section(u'=', 1).trimmed();
}

void writeIni(const QString& path, const QString& section, const QString& key, const QString& value)
{
    auto [lines, utf8, marked] = linesOf(path);
    const QString line = key + "=" + value;
    const auto [head, entry] = locate(lines, section, key);
    if (entry >= 0)
        lines[entry] = line;
    else if (head >= 0)
        lines.insert(head + 1, line);
    else
        lines << "[" + section + "]" << line;
    const QString text = lines.join("\r\n") + "\r\n";
    writeBytes(path, utf8 ? (marked ? utf8Mark : "") + text.toUtf8() : encode(text, CodePage::Windows1250));
}

} // namespace obrix::formats
