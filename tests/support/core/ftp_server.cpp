/*
 * Runs a small Python FTP server as a child process and steers it through files. The constructor
 * starts it and reads the port from its first line of output. After that a test appends names to
 * refused.txt, which the server reads afresh at the commands it concerns, and reads back
 * commands.log, which the server writes. Both files lie in a folder of their own beside the login
 * folder.
 */
#include "support/core/ftp_server.h"

#include "framework/values/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace obrix::test {

namespace {

// A plain name in refused.txt refuses a store: "a.pdf" matches "a.pdf" itself and a travelling
// name such as ".a.pdf.tmp". Names with a star switch on a behaviour instead. With "*lose" a
// rename sets line_down and closes the connection; the next SIZE closes it once more and clears
// the flag, and until then "*busy" answers RNFR with 450. With "*size" SIZE is refused first, so
// the flag stays set. Stores and renames are logged before any refusal, so the log holds attempts
// too. Port 0 lets the system pick a free one.
const char* const script = R"(
import logging, os, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.basicConfig(level=logging.ERROR)
home, user, password, permissions, log_path = sys.argv[1:6]
log = open(log_path, "a", buffering=1, encoding="utf8")
refused_path = os.path.join(os.path.dirname(log_path), "refused.txt")
def refused(name):
    if not os.path.exists(refused_path):
        return False
    with open(refused_path, encoding="utf8") as names:
        return any(name == each or name.startswith("." + each + ".") for each in names.read().split("\n") if each)
line_down = False
class Handler(FTPHandler):
    def ftp_STOR(self, file, mode="w"):
        log.write("STOR " + os.path.basename(file) + "\n")
        if refused(os.path.basename(file)):
            self.respond("552 Refused.")
            return
        return super().ftp_STOR(file, mode)
    def ftp_RNTO(self, path):
        global line_down
        log.write("RNTO " + os.path.basename(path) + "\n")
        if refused("*lose"):
            line_down = True
            self.close()
            return
        if self._rnfr and refused("*drop"):
            os.rename(self._rnfr, path)
            self._rnfr = None
            self.close()
            return
        if os.path.exists(path) and refused("*replace"):
            self.respond("550 Exists.")
            return
        return super().ftp_RNTO(path)
    def ftp_RNFR(self, path):
        if line_down and refused("*busy"):
            self.respond("450 File busy.")
            return
        return super().ftp_RNFR(path)
    def ftp_RMD(self, path):
        if refused("*rmdrop"):
            os.rmdir(path)
            self.close()
            return
        return super().ftp_RMD(path)
    def ftp_SIZE(self, path):
        global line_down
        if refused("*size"):
            self.respond("502 Command not implemented.")
            return
        if line_down:
            line_down = False
            self.close()
            return
        return super().ftp_SIZE(path)
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, home, perm=permissions)
Handler.authorizer = authorizer
Handler.encoding = "utf8"
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
)";

} // namespace

FtpServer::FtpServer(QString user, QString password, const QString& permissions)
    : user_(std::move(user)), password_(std::move(password))
{
    process_.start("/usr/bin/python3",
                   {"-X", "utf8", "-c", script, root(), user_, password_, permissions, log_ / "commands.log"});
    // The script prints its port only once the socket is bound, so a client can connect as soon as
    // the line is here. The flush in the script matters, since output to a pipe is otherwise held
    // back.
    if (!process_.waitForStarted() || !process_.waitForReadyRead(20000))
        throw Error("the FTP server did not start: " + process_.readAllStandardError());
    // Text that is no number becomes 0, which the check below turns away.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0)
        throw Error("the FTP server gave no port");
}

FtpServer::~FtpServer()
{
    process_.terminate();
    // Asks politely first and kills after five seconds, so that the child never outlives the
    // object.
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished();
    }
}

QStringList FtpServer::files(const QString& folder) const
{
    // Hidden files are left out, so an upload still under its dotted name does not show.
    return QDir(folder_ / folder).entryList(QDir::Files, QDir::Name);
}

void FtpServer::refuse(const QString& name) const
{
    // Appending keeps earlier refusals in force. The newline ends the name, as the server splits
    // the file at line ends.
    QFile names(log_ / "refused.txt");
    if (!names.open(QIODevice::Append) || names.write((name + '\n').toUtf8()) <= 0)
        throw Error("the FTP server's refusals cannot be written");
}

QStringList FtpServer::commands() const
{
    // The server opens the log before it prints its port, so the file exists even when no command
    // came.
    return QString::fromUtf8(readFile(log_ / "commands.log")).split(u'\n', Qt::SkipEmptyParts);
}

bool anyFileHolds(const QString& folder, const QByteArray& bytes)
{
    // Hidden files count here, unlike in files().
    for (QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();)
        if (readFile(files.next()).contains(bytes))
            return true;
    return false;
}

} // namespace obrix::test
