#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// Moving files to and from an FTP server: passive and binary, every remote path taken from the login folder. Files go
// over byte for byte. The password is handed to the server alone; it never stands in a URL, a message or a log.
namespace obrix::platform {

struct FtpLogin {
    /// A host name or an address.
    QString server;
    QString user;
    QString password;
    int port = 21;
};

struct FtpFile {
    QString name;
    qint64 size = 0;
    /// The server tells the time of the last change, which stands for the creation.
    QDateTime created;
};

/// More than any file that the exchange moves.
inline constexpr qint64 largestDownload = qint64(4) << 30;
/// Tens of thousands of names: a longer listing of a folder of the exchange is no listing.
inline constexpr qint64 largestListing = qint64(1) << 20;

/// One connection, from connect() to its end.
class FtpConnection {
public:
    /// Logs in. Throws a Refusal with the box's text when a part of the login is empty or the server does not take it.
    static FtpConnection connect(const FtpLogin& login);

    FtpConnection(FtpConnection&&) noexcept;
    FtpConnection& operator=(FtpConnection&&) noexcept;
    ~FtpConnection();

    /// Keeps a note in a local folder of what this connection puts on the server for a while: the claims to names and
    /// the files on their way. First it takes away from the server what other connections of this login noted there
    /// and left behind when their program stopped; a connection that is still at work keeps its own.
    void noteWhatItLeavesIn(const QString& localFolder);

    /// Puts a local file under its own name into a remote folder ("" is the login folder), in place of a file of that
    /// name. It travels under a hidden name and takes its own once whole. False when the file cannot be read or the
    /// server refuses it.
    bool upload(const QString& localFile, const QString& remoteFolder);
    enum class Placed { Placed, Taken, Failed };
    /// Puts a local file into a remote folder under `remoteName` only where nothing has that name yet, so that a file
    /// that another sender put there meanwhile stays: Taken then, and nothing of this file stays on the server. The
    /// senders that use this claim the name on the server while they look and rename, so that two of them never both
    /// find it free.
    Placed uploadAsNew(const QString& localFile, const QString& remoteFolder, const QString& remoteName);
    /// Deletes a file of a remote folder ("" is the login folder). False when the server keeps it.
    bool remove(const QString& name, const QString& remoteFolder);
    /// Gets a bare name of the current folder into a local folder, under `localName` when one is given, in place of a
    /// file of that name, which is replaced only once the whole file has come. With `deleteAfter` the remote file is
    /// deleted then, and the result tells whether that worked; the local copy stays either way. Files larger than
    /// `largest` are refused.
    bool download(const QString& name, const QString& localFolder, bool deleteAfter = false,
                  qint64 largest = largestDownload, const QString& localName = {});
    enum class Fetched { Whole, Failed, TooLarge };
    /// A download that tells a file larger than `largest` from one that could not be had. Nothing stays of either.
    Fetched fetch(const QString& name, const QString& localFolder, qint64 largest, const QString& localName = {});
    /// Makes a folder, taken from the login folder, the current one. False when the server has none such.
    bool changeFolder(const QString& folder);
    QString currentFolder() const;
    /// The files of a remote folder whose names match the mask, ignoring case ("*.*" or "" for all), with their sizes
    /// and times, in the server's order. Makes that folder the current one. No value when the listing fails, is longer
    /// than `largestListing` or finds nothing. Throws a Refusal when the folder cannot be entered.
    std::optional<std::vector<FtpFile>> list(const QString& folder, const QString& mask = {});

private:
    struct State;
    explicit FtpConnection(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

/// Whether a name of a listing may be taken as a local file name: no folder, nothing hidden, no control character.
bool isPlainRemoteName(const QString& name);
/// The names of a listing of names, one a line, each without a folder in front, that are plain and match the mask
/// ("*.*" or "" for all), ignoring case. A file that is still on its way has a hidden name and is left out.
QStringList listedNames(QByteArrayView listing, const QString& mask);

} // namespace obrix::platform
