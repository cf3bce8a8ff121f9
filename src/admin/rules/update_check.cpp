/*
 * Holds the two halves of the update check: the login settings, read from and written to a
 * variable file, and the version file, turned from raw bytes into fields and then into a
 * comparable number. The bytes pass through versionFileText() first, which rejects or cleans them,
 * then through readVersionFile(), and isNewer() weighs two version texts by trverze(). A password
 * carries a mark in front once it is sealed, and saving, sealing and login all go by that mark.
 */
#include "admin/rules/update_check.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/formats/secrets.h"
#include "framework/formats/variable_set.h"
#include "framework/values/errors.h"

#include <QRegularExpression>

namespace obrix::admin {

namespace {

constexpr QStringView sealedMark = u"{GCM}";
const QString settingsFile = "zqftp.cfg";

/// The leading digits of a text as a number, 0 when it has none.
qint64 leadingNumber(QStringView text)
{
    qint64 number = 0;
    for (const QChar c : text) {
        // The bound is tested before a digit is added, so the result is at most 10'000'000'009
        // and, times 1'000'000 in trverze(), still fits into 64 bits.
        if (!c.isDigit() || number > 1'000'000'000)
            break;
        number = number * 10 + c.digitValue();
    }
    return number;
}

/// The text that follows a tag, so many characters of it.
QString after(QStringView line, QStringView tag, int chars)
{
    return line.mid(tag.size(), chars).toString().trimmed();
}

} // namespace

UpdateSettings UpdateSettings::load(const Station& station)
{
    UpdateSettings settings;
    formats::restoreVariables(station.path(settingsFile), {{"akt_pripojit", settings.akt_pripojit},
                                                           {"akt_server", settings.akt_server},
                                                           {"akt_uzivatel", settings.akt_uzivatel},
                                                           {"akt_heslo", settings.akt_heslo}});
    return settings;
}

void UpdateSettings::save(const Station& station) const
{
    // Works on a copy, so the object in memory keeps the password as it was.
    UpdateSettings saved = *this;
    // A password that already has the mark is written back unchanged; sealing it again would leave
    // login() with a sealed text after opening it once.
    if (!saved.akt_heslo.isEmpty() && !saved.akt_heslo.startsWith(sealedMark))
        saved.akt_heslo = sealedMark.toString() + formats::sealSecret(station.startFolder, saved.akt_heslo);
    formats::saveVariables(station.path(settingsFile), {{"akt_pripojit", saved.akt_pripojit},
                                                        {"akt_server", saved.akt_server},
                                                        {"akt_uzivatel", saved.akt_uzivatel},
                                                        {"akt_heslo", saved.akt_heslo}});
}

void UpdateSettings::sealStoredPassword(const Station& station) const
{
    if (akt_heslo.isEmpty() || akt_heslo.startsWith(sealedMark))
        return;
    const QString path = station.path(settingsFile);
    try {
        // Whatever else the installation wrote into the file stays as it was.
        formats::SavedValues saved =
            formats::parseVariables(formats::decodeUtf8Or1250(formats::readBytes(path, 1 << 20)), path);
        // Only the file changes. This object still holds the clear password, which login() accepts
        // because it has no mark.
        saved["akt_heslo"] = sealedMark.toString() + formats::sealSecret(station.startFolder, akt_heslo);
        formats::writeBytes(path, formats::variablesText(saved).toUtf8());
    } catch (const FileError&) {
        // A start folder that cannot be written keeps the file as it is, and the check goes on with the login read.
    }
}

platform::FtpLogin UpdateSettings::login(const Station& station) const
{
    const QString password = akt_heslo.startsWith(sealedMark)
                                 ? formats::openSecret(station.startFolder, akt_heslo.mid(sealedMark.size()))
                                 : akt_heslo;
    return {.server = akt_server, .user = akt_uzivatel, .password = password, .port = station.ftpPort};
}

std::optional<QString> versionFileText(QByteArrayView bytes)
{
    if (bytes.size() > largestVersionFile || bytes.contains('\0'))
        return std::nullopt;
    QString text = formats::decode(bytes, formats::CodePage::Windows1250);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\r')
            c = u' ';
    return text;
}

OfferedVersion readVersionFile(QStringView text)
{
    OfferedVersion offered;
    // The first line of each tag decides its field, even when its value is blank; these flags
    // remember that the tag was seen.
    bool hasVersion = false, hasDate = false, hasTime = false, hasSize = false;
    // Lines end in CR LF, LF or a lone CR.
    static const QRegularExpression breaks("\r\n|\r|\n");
    // A text that ends in a line break gives an empty last piece, which would otherwise add a
    // blank line to popis.
    auto lines = text.split(breaks);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    for (QStringView line : lines) {
        if (line.startsWith(u"<VERZE>")) {
            const QString version = after(line, u"<VERZE>", 10);
            if (!std::exchange(hasVersion, true))
                offered.verze = version;
            // Unlike the field, the description takes every version line: with 6.81 and then 6.80,
            // verze is 6.81 and popis names both.
            offered.popis += "VERZE: " + line.mid(7, 10).toString() + u'\n';
        } else if (line.startsWith(u"<DATUM>")) {
            if (!std::exchange(hasDate, true))
                offered.datum = after(line, u"<DATUM>", 10);
        } else if (line.startsWith(u"<CAS>")) {
            if (!std::exchange(hasTime, true))
                offered.cas = after(line, u"<CAS>", 10);
        } else if (line.startsWith(u"<VELIKOST>")) {
            if (!std::exchange(hasSize, true))
                offered.velikost = after(line, u"<VELIKOST>", 12);
        } else if (!line.startsWith(u'<')) {
            // Lines with an unknown tag are dropped, while an empty line inside the text is kept.
            offered.popis += line.toString() + u'\n';
        }
    }
    return offered;
}

qint64 trverze(const QString& version)
{
    const qsizetype first = version.indexOf(u'.');
    if (first < 0)
        return leadingNumber(version) * 1'000'000;
    const qsizetype second = version.indexOf(u'.', first + 1);
    // Each part is read up to its first character that is no digit, so for 6.81.2 the left three
    // characters "6.8" give 6, and the sum is 6'000'000 + 81'000 + 2 = 6'081'002.
    const qint64 major = leadingNumber(QStringView(version).left(3)) * 1'000'000;
    const qint64 minor = leadingNumber(QStringView(version).mid(first + 1, 3)) * 1'000;
    return second < 0 ? major + minor : major + minor + leadingNumber(QStringView(version).mid(second + 1, 3));
}

bool isNewer(const QString& offered, const QString& running)
{
    // An offered text without digits counts as 0 and so is never newer.
    return trverze(offered) > trverze(running);
}

} // namespace obrix::admin
