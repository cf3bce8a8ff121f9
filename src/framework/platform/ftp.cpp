#include "framework/platform/ftp.h"

#include "framework/platform/lock_file.h"
#include "framework/values/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace obrix::platform {

namespace {

const QString title = "Upozornění ... ";
/// How many times a sender claims a name by a file before it leaves the name to another.
constexpr int claimRounds = 5;

[[noreturn]] void refuse(const QString& text)
{
    throw Refusal(text, Refusal::Style::Stop, title);
}

[[noreturn]] void cannotConnect()
{
    refuse("Nepodařilo se provést spojení s FTP serverem !!!");
}

bool hasControlCharacter(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

/// A host name, an IPv4 address or an IPv6 one in brackets: nothing that could change what the URL says.
bool isPlainHost(const QString& host)
{
    static const QRegularExpression plain(R"(^(\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?)$)");
    return plain.match(host).hasMatch();
}

/// The segments of a remote folder, or no value for one that could lead above the login folder.
std::optional<QStringList> segmentsOf(const QString& folder)
{
    const QStringList segments = QString(folder).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString& segment : segments)
        if (segment == "." || segment == ".." || hasControlCharacter(segment))
            return std::nullopt;
    return segments;
}

QByteArray encoded(const QStringList& segments, bool isFolder)
{
    QByteArray path;
    for (const QString& segment : segments)
        path += '/' + QUrl::toPercentEncoding(segment);
    if (isFolder)
        path += '/';
    return path.isEmpty() ? "/" : path;
}

size_t discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

/// Keeps a listing, up to `largestListing`: a server that goes on sending names is stopped there.
size_t collect(char* data, size_t size, size_t count, void* text)
{
    auto& listing = *static_cast<QByteArray*>(text);
    const auto bytes = static_cast<qsizetype>(size * count);
    if (listing.size() + bytes > largestListing)
        return 0;
    listing.append(data, bytes);
    return size * count;
}

struct Sink {
    QSaveFile* file;
    qint64 largest;
    qint64 written = 0;
};

size_t writeFile(char* data, size_t size, size_t count, void* sink)
{
    auto& to = *static_cast<Sink*>(sink);
    const auto bytes = static_cast<qint64>(size * count);
    to.written += bytes;
    if (to.written > to.largest || to.file->write(data, bytes) != bytes)
        return 0;
    return size * count;
}

size_t readNothing(char*, size_t, size_t, void*)
{
    return 0;
}

size_t readFile(char* data, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(data, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

QRegularExpression maskPattern(const QString& mask)
{
    const QString trimmed = mask.trimmed();
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(trimmed.isEmpty() ? "*.*" : trimmed),
                              QRegularExpression::CaseInsensitiveOption);
}

/// "*.*" means every file, also one without a dot.
bool matches(const QRegularExpression& pattern, const QString& mask, const QString& name)
{
    const QString trimmed = mask.trimmed();
    return trimmed.isEmpty() || trimmed == "*.*" || pattern.match(name).hasMatch();
}

struct CurlList {
    curl_slist* list = nullptr;
    CurlList() = default;
    CurlList(const CurlList&) = delete;
    ~CurlList() { curl_slist_free_all(list); }
};

/// What a connection has put on the server for a while: a claim to a name by a folder ('D'), or a file that is to go
/// again, such as one on its way or a claim by a file ('F').
struct Left {
    char kind;
    QStringList folder;
    QString name;

    bool operator==(const Left&) const = default;
};

constexpr const char* noteEnding = ".left";
constexpr const char* lockEnding = ".lock";
/// A note holds a few lines; a longer file is none of ours.
constexpr qint64 largestLeftNote = 64 << 10;

QByteArray lineOf(const QString& login, const Left& left)
{
    return (QString(QChar(left.kind)) + u'\t' + login + u'\t' + left.folder.join(u'/') + u'\t' + left.name).toUtf8();
}

std::optional<std::pair<QString, Left>> leftOf(const QByteArray& line)
{
    const QStringList parts = QString::fromUtf8(line).split(u'\t');
    if (parts.size() != 4 || (parts[0] != "D" && parts[0] != "F"))
        return std::nullopt;
    const char kind = parts[0] == "D" ? 'D' : 'F';
    return std::pair{parts[1], Left{kind, parts[2].split(u'/', Qt::SkipEmptyParts), parts[3]}};
}

/// Only claims and hidden files on their way are ever taken away by a note, whatever it says.
bool isOursToTakeAway(const Left& left)
{
    const QString& name = left.name;
    if (left.kind == 'D')
        return name.startsWith(u'.') && name.endsWith(".claim") && isPlainRemoteName(name.sliced(1));
    return (name.startsWith(u'.') && name.endsWith(".part") && isPlainRemoteName(name.sliced(1))) ||
           (name.endsWith(".claim") && isPlainRemoteName(name));
}

/// The note on the disk of what one connection has left on the server so far, kept while its lock is held: a note
/// whose lock nobody holds is that of a program that stopped before it took its things away. A note that cannot be
/// written is not kept, and costs only the clearing up.
class LeftNote {
public:
    LeftNote(const QString& folder, QString login) : login_(std::move(login))
    {
        const QString stem = QDir(folder).filePath(QString::number(QRandomGenerator::global()->generate64(), 36));
        path_ = stem + noteEnding;
        lock_ = std::make_unique<LockFile>(stem + lockEnding);
        try {
            held_ = lock_->isOpen() && lock_->tryLock({0}, LockFile::Mode::Exclusive);
        } catch (const FileError&) {
            held_ = false;
        }
    }
    LeftNote(const LeftNote&) = delete;
    /// What the server would not take away stays noted for a later connection, which takes the note once its lock is
    /// free.
    ~LeftNote()
    {
        if (held_ && entries_.empty()) {
            QFile::remove(path_);
            QFile::remove(stem() + lockEnding);
        }
    }

    void add(const Left& left)
    {
        entries_.push_back(left);
        write();
    }
    void drop(const Left& left)
    {
        if (const auto found = std::ranges::find(entries_, left); found != entries_.end()) {
            entries_.erase(found);
            write();
        }
    }

private:
    QString stem() const { return path_.chopped(int(std::string_view(noteEnding).size())); }

    void write() const
    {
        if (!held_)
            return;
        if (entries_.empty()) {
            QFile::remove(path_);
            return;
        }
        QByteArray text;
        for (const Left& left : entries_)
            text += lineOf(login_, left) + '\n';
        QSaveFile file(path_);
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size())
            file.commit();
    }

    QString login_;
    QString path_;
    std::unique_ptr<LockFile> lock_;
    bool held_ = false;
    std::vector<Left> entries_;
};

} // namespace

bool isPlainRemoteName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.') &&
           !hasControlCharacter(name);
}

QStringList listedNames(QByteArrayView listing, const QString& mask)
{
    const QRegularExpression pattern = maskPattern(mask);
    QStringList names;
    for (const QByteArray& line : listing.toByteArray().split('\n')) {
        // Some servers give the names with the folder in front.
        const QString name = QString::fromUtf8(line.trimmed()).section(u'/', -1);
        if (isPlainRemoteName(name) && matches(pattern, mask, name))
            names << name;
    }
    return names;
}

struct FtpConnection::State {
    FtpLogin login;
    CURL* curl = nullptr;
    QStringList current;
    std::unique_ptr<LeftNote> note;

    /// The login as a note names it: no password.
    QString loginKey() const
    {
        return login.server.trimmed().toLower() + u':' + QString::number(login.port) + u':' + login.user.trimmed();
    }
    void noteLeft(const Left& left)
    {
        if (note)
            note->add(left);
    }
    void noteGone(const Left& left)
    {
        if (note)
            note->drop(left);
    }
    /// Takes away from the server what the stopped program of a note left there.
    void clearLeftBy(const QString& folder, const QString& stem);

    ~State()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }

    /// Options that every request has; the connection stays in the handle from one request to the next.
    void prepare(const QByteArray& path)
    {
        curl_easy_reset(curl);
        const QByteArray url = "ftp://" + login.server.trimmed().toUtf8() + ':' + QByteArray::number(login.port) + path;
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(curl, CURLOPT_USERNAME, login.user.trimmed().toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, login.password.trimmed().toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, discard);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }

    bool perform() { return curl_easy_perform(curl) == CURLE_OK; }

    enum class Answer { Done, Refused, Lost };
    /// How commands went: done, refused by the server, or with no answer, so that nobody knows whether the server did
    /// what was asked, as when the connection drops right after the command.
    Answer answerOf(CURLcode result)
    {
        if (result == CURLE_OK)
            return Answer::Done;
        return result == CURLE_QUOTE_ERROR ? Answer::Refused : Answer::Lost;
    }

    /// Whether the folder exists; the server enters it.
    bool enter(const QStringList& folder)
    {
        prepare(encoded(folder, true));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return perform();
    }

    /// Sends commands in a folder, after entering it.
    Answer answer(const QStringList& folder, const QStringList& lines)
    {
        CurlList commands;
        for (const QString& line : lines)
            commands.list = curl_slist_append(commands.list, line.toUtf8().constData());
        prepare(encoded(folder, true));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, commands.list);
        return answerOf(curl_easy_perform(curl));
    }
    bool command(const QStringList& folder, const QStringList& lines) { return answer(folder, lines) == Answer::Done; }

    /// Sends a file under a hidden name, and gives that name once the whole file is there.
    std::optional<QString> sendHidden(const QString& localFile, const QStringList& folder, const QString& name);

    bool remove(const QStringList& folder, const QString& name) { return command(folder, {"DELE " + name}); }
    bool remove(const QString& name) { return remove(current, name); }
    /// Deletes a file of the note, which is gone from it once the server has deleted it.
    void removeNoted(const QStringList& folder, const QString& name)
    {
        if (remove(folder, name))
            noteGone({'F', folder, name});
    }
    Answer rename(const QStringList& folder, const QString& from, const QString& to)
    {
        return answer(folder, {"RNFR " + from, "RNTO " + to});
    }

    /// Whether a file of the folder is gone, as the server tells by refusing to rename it. A server that tells no sizes
    /// tells this also of a hidden file, which no listing shows.
    bool isGone(const QStringList& folder, const QString& name)
    {
        if (answer(folder, {"RNFR " + name}) != Answer::Refused)
            return false;
        // Only a lasting refusal tells; one for a while, as of a file still busy, tells nothing of whether it is there.
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code >= 500;
    }

    /// Announces a sender's claim to a name where it needs no folder to be made: a file of its own beside the name,
    /// which every listing shows. Gives the claim's name once it is there.
    std::optional<QString> announce(const QStringList& folder, const QString& name)
    {
        const QString claim = name + "." + QString::number(QRandomGenerator::global()->generate64(), 36) + ".claim";
        noteLeft({'F', folder, claim});
        prepare(encoded(folder + QStringList{claim}, false));
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readNothing);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(0));
        if (!perform()) {
            removeNoted(folder, claim);
            return std::nullopt;
        }
        return claim;
    }

    /// Whether the listing holds a claim to the name other than `own`. No value when the server gives no listing.
    std::optional<bool> claimedByOthers(const QStringList& folder, const QString& name, const QString& own)
    {
        const auto listed = names(folder);
        if (!listed)
            return std::nullopt;
        return std::ranges::any_of(*listed, [&](const QString& entry) {
            if (entry.compare(own, Qt::CaseInsensitive) == 0 || !entry.startsWith(name + u'.', Qt::CaseInsensitive) ||
                !entry.endsWith(".claim", Qt::CaseInsensitive))
                return false;
            const QString token = entry.sliced(name.size() + 1).chopped(6);
            return !token.isEmpty() && !token.contains(u'.');
        });
    }

    /// The plain names of a folder, files and folders alike, or no value when the server gives no listing.
    std::optional<QStringList> names(const QStringList& folder)
    {
        QByteArray listing;
        prepare(encoded(folder, true));
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
        if (!perform())
            return std::nullopt;
        return listedNames(listing, {});
    }

    enum class Found { File, Listed, Nothing, Unknown };
    /// What a folder holds under a name: a file whose size the server tells, a name of the folder's listing (a file or
    /// a folder), no file, or, on a server that tells no sizes and gives no listing or that gives no answer, nobody
    /// knows. On a server that tells no sizes every name looks like a file, so there the listing tells.
    Found lookUp(const QStringList& folder, const QString& name)
    {
        prepare(encoded(folder + QStringList{name}, false));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        // Only the server's answer tells that nothing is there; a question without an answer tells nothing.
        if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK)
            return result == CURLE_REMOTE_FILE_NOT_FOUND ? Found::Nothing : Found::Unknown;
        curl_off_t size = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        if (size >= 0)
            return Found::File;
        const auto listed = names(folder);
        if (!listed)
            return Found::Unknown;
        return listed->contains(name, Qt::CaseInsensitive) ? Found::Listed : Found::Nothing;
    }

    /// Whether the name is a file that the server would send, not a folder.
    bool isFile(const QStringList& folder, const QString& name)
    {
        const Found found = lookUp(folder, name);
        return found == Found::File || (found == Found::Listed && !enter(folder + QStringList{name}));
    }

    std::optional<FtpFile> describe(const QString& name)
    {
        prepare(encoded(current + QStringList{name}, false));
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
        if (!perform())
            return std::nullopt;
        curl_off_t size = -1;
        curl_off_t time = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &time);
        FtpFile file{.name = name, .size = std::max<curl_off_t>(size, 0)};
        if (time >= 0)
            file.created = QDateTime::fromSecsSinceEpoch(time).toLocalTime();
        return file;
    }
};

FtpConnection FtpConnection::connect(const FtpLogin& login)
{
    if (login.server.trimmed().isEmpty() || login.password.trimmed().isEmpty() || login.user.trimmed().isEmpty())
        refuse("Není zadáno jméno, název, nebo heslo pro připojení FTP !!!");
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    auto state = std::make_unique<State>();
    state->login = login;
    state->curl = curl_easy_init();
    if (!state->curl)
        refuse("Nepodařilo se vytvořit objekt libcurl !!!");
    if (!isPlainHost(login.server.trimmed()) || hasControlCharacter(login.user) ||
        hasControlCharacter(login.password) || login.port <= 0 || login.port > 65535 || !state->enter({}))
        cannotConnect();
    return FtpConnection(std::move(state));
}

FtpConnection::FtpConnection(std::unique_ptr<State> state) : state_(std::move(state)) {}
FtpConnection::FtpConnection(FtpConnection&&) noexcept = default;
FtpConnection& FtpConnection::operator=(FtpConnection&&) noexcept = default;
FtpConnection::~FtpConnection() = default;

std::optional<QString> FtpConnection::State::sendHidden(const QString& localFile, const QStringList& folder,
                                                        const QString& name)
{
    QFile file(localFile);
    if (!isPlainRemoteName(name) || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Sent under a hidden name of its own and renamed once whole, so that nobody fetches half a file.
    const QString partial = "." + name + "." + QString::number(QRandomGenerator::global()->generate(), 36) + ".part";
    noteLeft({'F', folder, partial});
    prepare(encoded(folder + QStringList{partial}, false));
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &file);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    if (!perform()) {
        removeNoted(folder, partial);
        return std::nullopt;
    }
    return partial;
}

void FtpConnection::State::clearLeftBy(const QString& folder, const QString& stem)
{
    LockFile lock(QDir(folder).filePath(stem + lockEnding));
    try {
        if (!lock.isOpen() || !lock.tryLock({0}, LockFile::Mode::Exclusive) || !lock.isAtItsPath())
            return;
    } catch (const FileError&) {
        return;
    }
    const QString path = QDir(folder).filePath(stem + noteEnding);
    QList<QByteArray> lines;
    if (QFile file(path); file.open(QIODevice::ReadOnly) && file.size() <= largestLeftNote)
        lines = file.readAll().split('\n');
    QByteArray kept;
    const auto rewrite = [&](const QByteArray& text) {
        if (text.isEmpty())
            return !QFile::exists(path) || QFile::remove(path);
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    };
    const QString ours = loginKey();
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const QByteArray& line = lines[at];
        const auto entry = leftOf(line);
        if (!entry)
            continue;
        const auto& [login, left] = *entry;
        if (login != ours) {
            kept += line + '\n';
            continue;
        }
        if (!isOursToTakeAway(left) || !segmentsOf(left.folder.join(u'/')))
            continue;
        if (left.kind == 'D') {
            // Any sender may claim the name again once its folder is gone, so the note lets go of the claim first,
            // and never names it again whatever the server answers: else a later note would take a live claim away.
            QByteArray rest = kept;
            for (qsizetype next = at + 1; next < lines.size(); ++next)
                if (!lines[next].isEmpty())
                    rest += lines[next] + '\n';
            if (rewrite(rest))
                command(left.folder, {"RMD " + left.name});
            else
                kept += line + '\n';
            continue;
        }
        // What is no longer there, or in a folder that is gone, needs no taking away.
        const Answer answered = answer(left.folder, {"DELE " + left.name});
        if (answered == Answer::Lost && (!enter({}) || enter(left.folder)))
            kept += line + '\n';
    }
    if (kept.isEmpty()) {
        QFile::remove(path);
        QFile::remove(QDir(folder).filePath(stem + lockEnding));
        return;
    }
    rewrite(kept);
}

void FtpConnection::noteWhatItLeavesIn(const QString& localFolder)
{
    if (!QDir().mkpath(localFolder))
        return;
    for (const QString& name : QDir(localFolder).entryList({QString("*") + lockEnding}, QDir::Files))
        state_->clearLeftBy(localFolder, name.chopped(int(std::string_view(lockEnding).size())));
    state_->note = std::make_unique<LeftNote>(localFolder, state_->loginKey());
}

bool FtpConnection::upload(const QString& localFile, const QString& remoteFolder)
{
    const auto folder = segmentsOf(remoteFolder);
    const QString name = QFileInfo(localFile).fileName();
    if (!folder)
        return false;
    const auto partial = state_->sendHidden(localFile, *folder, name);
    if (!partial)
        return false;
    // Once the hidden file has its name, it is no longer one to take away.
    const auto sent = [&] {
        state_->noteGone({'F', *folder, *partial});
        return true;
    };
    using Answer = State::Answer;
    using Found = State::Found;
    // A rename whose answer was lost took place when the hidden file is gone and a file of the name is there.
    const auto tookItsName = [&](Answer renamed) {
        if (renamed != Answer::Lost)
            return renamed == Answer::Done;
        if (state_->lookUp(*folder, *partial) != Found::Nothing || !state_->isGone(*folder, *partial))
            return false;
        const Found named = state_->lookUp(*folder, name);
        return named == Found::File || named == Found::Listed;
    };
    const Answer renamed = state_->rename(*folder, *partial, name);
    if (tookItsName(renamed))
        return sent();
    if (renamed == Answer::Lost) {
        state_->removeNoted(*folder, *partial);
        return false;
    }
    // A server that renames onto no existing file gets the old one moved aside first, and deleted only once the new
    // one has its name: a server that renames nothing, or fails halfway, keeps the old file. A folder of that name is
    // no old file, and stays where it is. An old file that may have gone aside is put back.
    const QString aside = *partial + ".old";
    const Answer movedAside = state_->isFile(*folder, name) ? state_->rename(*folder, name, aside) : Answer::Refused;
    if (movedAside == Answer::Done && tookItsName(state_->rename(*folder, *partial, name))) {
        state_->remove(*folder, aside);
        return sent();
    }
    if (movedAside != Answer::Refused)
        state_->rename(*folder, aside, name);
    state_->removeNoted(*folder, *partial);
    return false;
}

FtpConnection::Placed FtpConnection::uploadAsNew(const QString& localFile, const QString& remoteFolder,
                                                 const QString& remoteName)
{
    const auto folder = segmentsOf(remoteFolder);
    if (!folder || !isPlainRemoteName(remoteName))
        return Placed::Failed;
    const auto partial = state_->sendHidden(localFile, *folder, remoteName);
    if (!partial)
        return Placed::Failed;
    // Making a folder is the one step that every server refuses when the name is there: the claim. A claim that is
    // there belongs to another sender, or to one that was killed meanwhile; either way the name is not to be had.
    const QString claim = "." + remoteName + ".claim";
    const bool claimed = state_->command(*folder, {"MKD " + claim});
    if (claimed)
        state_->noteLeft({'D', *folder, claim});
    using Found = State::Found;
    bool taken = !claimed && state_->enter(*folder + QStringList{claim});
    // A login that makes no folders claims the name by a file of its own, and looks for those of others only once it
    // is there: of two senders at once, at least the later sees the other's, so never both go on, though both may
    // pass the name by. A sender that made its folder looks for them too, in case one of them came first.
    std::optional<QString> announced;
    std::optional<bool> othersClaim = false;
    if (!taken && !claimed) {
        // Two that see each other's claims step back for a while of their own and try again, so that one of them gets
        // the name; a claim that stays there is that of another sender still.
        for (int round = 1; round <= claimRounds; ++round) {
            announced = state_->announce(*folder, remoteName);
            if (!announced)
                othersClaim = std::nullopt;
            else if (state_->enter(*folder + QStringList{claim}))
                othersClaim = true;
            else
                othersClaim = state_->claimedByOthers(*folder, remoteName, *announced);
            if (othersClaim != true || round == claimRounds)
                break;
            state_->removeNoted(*folder, *std::exchange(announced, std::nullopt));
            std::this_thread::sleep_for(
                std::chrono::milliseconds(QRandomGenerator::global()->bounded(20, 200 * round)));
        }
    } else if (!taken) {
        othersClaim = state_->claimedByOthers(*folder, remoteName, {}).value_or(false);
    }
    taken = taken || othersClaim.value_or(false);
    // A name that nobody can tell taken or free is not to be had either, and the sending fails.
    const Found found = taken || !othersClaim ? Found::Unknown : state_->lookUp(*folder, remoteName);
    taken = taken || found == Found::File || found == Found::Listed ||
            (found == Found::Nothing && state_->enter(*folder + QStringList{remoteName}));
    bool placed = false;
    if (!taken && found == Found::Nothing) {
        const State::Answer renamed = state_->rename(*folder, *partial, remoteName);
        // The name was free and is claimed: a file of that name after a rename whose answer was lost is this one.
        placed =
            renamed == State::Answer::Done || (renamed == State::Answer::Lost && state_->isFile(*folder, remoteName));
    }
    if (placed)
        state_->noteGone({'F', *folder, *partial});
    else
        state_->removeNoted(*folder, *partial);
    if (announced)
        state_->removeNoted(*folder, *announced);
    // The note goes before the claim: the claim of a note is taken away by another, and only the one who made it may.
    if (claimed) {
        state_->noteGone({'D', *folder, claim});
        state_->command(*folder, {"RMD " + claim});
    }
    return placed ? Placed::Placed : taken ? Placed::Taken : Placed::Failed;
}

bool FtpConnection::remove(const QString& name, const QString& remoteFolder)
{
    const auto folder = segmentsOf(remoteFolder);
    return folder && isPlainRemoteName(name) && state_->remove(*folder, name);
}

bool FtpConnection::download(const QString& name, const QString& localFolder, bool deleteAfter, qint64 largest,
                             const QString& localName)
{
    if (fetch(name, localFolder, largest, localName) != Fetched::Whole)
        return false;
    return !deleteAfter || state_->remove(name);
}

FtpConnection::Fetched FtpConnection::fetch(const QString& name, const QString& localFolder, qint64 largest,
                                            const QString& localName)
{
    const QString local = localName.isEmpty() ? name : localName;
    if (!isPlainRemoteName(name) || !isPlainRemoteName(local))
        return Fetched::Failed;
    QSaveFile file(QDir(localFolder).filePath(local));
    if (!file.open(QIODevice::WriteOnly))
        return Fetched::Failed;
    Sink sink{.file = &file, .largest = largest};
    state_->prepare(encoded(state_->current + QStringList{name}, false));
    CURL* curl = state_->curl;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(largest));
    const CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK || !file.commit()) {
        file.cancelWriting();
        // The server may tell the size before it sends; a server that does not is stopped at the first byte too many.
        return result == CURLE_FILESIZE_EXCEEDED || sink.written > largest ? Fetched::TooLarge : Fetched::Failed;
    }
    return Fetched::Whole;
}

bool FtpConnection::changeFolder(const QString& folder)
{
    const auto segments = segmentsOf(folder);
    if (!segments || !state_->enter(*segments))
        return false;
    state_->current = *segments;
    return true;
}

QString FtpConnection::currentFolder() const
{
    return state_->current.join(u'/');
}

std::optional<std::vector<FtpFile>> FtpConnection::list(const QString& folder, const QString& mask)
{
    if (!changeFolder(folder))
        refuse("Adresář " + folder + " nebyl na FTP serveru nalezen. Data nebudou stažena!");
    QByteArray listing;
    state_->prepare(encoded(state_->current, true));
    curl_easy_setopt(state_->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(state_->curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(state_->curl, CURLOPT_WRITEDATA, &listing);
    if (!state_->perform())
        return std::nullopt;

    std::vector<FtpFile> files;
    for (const QString& name : listedNames(listing, mask))
        if (const auto file = state_->describe(name))
            files.push_back(*file);
    if (files.empty())
        return std::nullopt;
    return files;
}

} // namespace obrix::platform
