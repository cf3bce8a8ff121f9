#pragma once

#include "support/core/files.h"

#include <QProcess>

namespace obrix::test {

/// An FTP server on a loopback port for the length of a test, with one login whose folder is `root()`. It uses the
/// server library of Debian's python, and ends with the object.
class FtpServer {
public:
    /// `permissions` are the server library's letters: "elr" reads, "adfmw" writes, "d" deletes.
    explicit FtpServer(QString user = "pobocka", QString password = "Tajné heslo 1",
                       const QString& permissions = "elradfmwMT");
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;

    int port() const { return port_; }
    const QString& user() const { return user_; }
    const QString& password() const { return password_; }
    /// The login folder on the disk.
    QString root() const { return folder_.path(); }
    QString operator/(const QString& name) const { return folder_ / name; }
    /// The files of a folder under the login folder, sorted by name.
    QStringList files(const QString& folder = {}) const;
    /// From now on the server refuses to store a file of that name, also under the hidden name it travels by.
    void refuse(const QString& name) const;
    /// From now on the server renames nothing onto a file that is there, as some servers do.
    void refuseReplacing() const { refuse("*replace"); }
    /// From now on the server renames a file and then drops the connection before it answers.
    void dropAfterRenaming() const { refuse("*drop"); }
    /// From now on the server drops the connection at a rename before it renames anything, and drops it once more at
    /// the next question of a file's size that it answers, as a line that is down for a while.
    void dropBeforeRenaming() const { refuse("*lose"); }
    /// From now on the server does not know the command that gives a file's size, as some servers do not.
    void refuseSizes() const { refuse("*size"); }
    /// From now on the server removes a folder and then drops the connection before it answers.
    void dropAfterRemovingFolders() const { refuse("*rmdrop"); }
    /// From now on the server answers a rename after a dropped line that it is busy, for a while.
    void busyAfterDropping() const { refuse("*busy"); }
    /// The stores and renames that the server took, as "STOR name" and "RNTO name", in their order.
    QStringList commands() const;

private:
    TempFolder folder_;
    /// Outside the login folder, so that no client sees it.
    TempFolder log_;
    QString user_;
    QString password_;
    QProcess process_;
    int port_ = 0;
};

/// Whether any file under the folder holds the bytes, such as a password that must stand nowhere in the clear.
bool anyFileHolds(const QString& folder, const QByteArray& bytes);

} // namespace obrix::test
