#pragma once

#include "framework/data/station.h"
#include "framework/platform/ftp.h"

// The check for a newer program: a short version file on an update server, read and compared, nothing installed.
namespace obrix::admin {

inline constexpr const char* versionFileName = "obrix.id";

/// The variables of `zqftp.cfg` in the start folder. The login is the installation's own: it is written into the file,
/// and the form shows none of it.
struct UpdateSettings {
    /// Dial the Internet first. Only kept: this program never dials.
    bool akt_pripojit = false;
    QString akt_server;
    QString akt_uzivatel;
    /// Sealed with the key of the start folder; one written there in the clear is taken as it is.
    QString akt_heslo;

    static UpdateSettings load(const Station& station);
    /// Seals a password that the file holds in the clear, as an installation writes it there, so that it does not
    /// wait in the clear for somebody to save the settings.
    void sealStoredPassword(const Station& station) const;
    /// Replaces the file, with the password sealed.
    void save(const Station& station) const;
    /// The login with the password in the clear, for the connection alone.
    platform::FtpLogin login(const Station& station) const;
};

/// What the version file offers. Each text is as the file has it, without trailing blanks.
struct OfferedVersion {
    QString verze;
    QString datum;
    QString cas;
    QString velikost;
    /// "VERZE: " and the version for each version line, and the lines that are not tags, each with a line break.
    QString popis;
};

/// A version file is a few lines; anything much longer is not one.
inline constexpr qint64 largestVersionFile = 64 << 10;

/// The text of a version file, read in code page 1250 with every control character but the line ends as a blank. No
/// value for bytes that are no version file: too many, or a NUL among them.
std::optional<QString> versionFileText(QByteArrayView bytes);
OfferedVersion readVersionFile(QStringView text);
/// A version text as a number: 6.81 is 6'081'000, 6.9 is 6'009'000 and 7 is 7'000'000.
qint64 trverze(const QString& version);
bool isNewer(const QString& offered, const QString& running);

} // namespace obrix::admin
