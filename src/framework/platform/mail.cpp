#include "framework/platform/mail.h"

#include "framework/values/errors.h"

#include <QFileInfo>
#include <QUrl>
#include <fcntl.h>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace obrix::platform {
namespace {

/// The hand-over may last as long as the mail program's window is open, so only an early end can tell of a failure.
/// Hence no QProcess, which would end the program together with itself.
bool startsWell(const QStringList& command)
{
    std::vector<QByteArray> words;
    std::vector<char*> pointers;
    for (const QString& word : command)
        pointers.push_back(words.emplace_back(word.toUtf8()).data());
    pointers.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // An inherited descriptor would keep this station's file locks alive.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int failure = posix_spawnp(&child, pointers.front(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return false;

    std::packaged_task wait([child] {
        int status = 0;
        return waitpid(child, &status, 0) == child && status == 0;
    });
    auto success = wait.get_future();
    std::thread(std::move(wait)).detach();
    return success.wait_for(std::chrono::seconds(3)) == std::future_status::timeout || success.get();
}

/// The mail program decodes what it is handed, so only a bare "name@domain" may reach it: one that could be read as
/// several addresses, a quoted name or a further field of the message is refused.
void requirePlain(const QString& address)
{
    const qsizetype at = address.indexOf(u'@');
    const bool plain =
        at > 0 && at < address.size() - 1 && address.count(u'@') == 1 && std::ranges::none_of(address, [](QChar each) {
            return each.category() == QChar::Other_Control || each.isSpace() ||
                   QStringView(u"\"'`,;=<>()[]{}\\").contains(each);
        });
    if (!plain)
        throw Error("Neplatná e-mailová adresa: " + address);
}

/// Every line break, whether CR LF, LF CR, or a CR or LF alone, as `lineBreak`.
QString withLineBreaks(const QString& text, QStringView lineBreak)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar each = text[index];
        if (each != u'\r' && each != u'\n') {
            result += each;
            continue;
        }
        const qsizetype next = index + 1;
        if (next < text.size() && (text[next] == u'\r' || text[next] == u'\n') && text[next] != each)
            index = next;
        result += lineBreak;
    }
    return result;
}

QStringList addressesOf(QString list)
{
    QStringList addresses;
    for (const QString& address : list.replace(u';', u',').split(u','))
        if (!address.trimmed().isEmpty())
            requirePlain(addresses.emplace_back(address.trimmed()));
    return addresses;
}

} // namespace

void handOverMail(const Mail& mail)
{
    // The whole message goes as one mailto URL, encoded here: the desktop's own encoding of separate options turns
    // a CR into a further line break and reads a backslash as an escape, which cuts the text short.
    QByteArrayList recipients;
    for (const QString& address : addressesOf(mail.to))
        recipients << QUrl::toPercentEncoding(address, "@");
    QByteArrayList fields;
    const auto add = [&](const char* name, const QString& value, const QByteArray& kept = {}) {
        if (!value.isEmpty())
            fields << name + ('=' + QUrl::toPercentEncoding(value, kept));
    };
    for (const QString& address : addressesOf(mail.cc))
        add("cc", address, "@");
    // A subject is a single line: a line break in it would start a further field of the message.
    add("subject", withLineBreaks(mail.subject, u" "));
    add("body", withLineBreaks(mail.text, u"\r\n"));
    for (const QString& path : mail.attachments) {
        if (!QFileInfo(path).isFile())
            throw FileError(path, "nebyl nalezen.");
        add("attach", QFileInfo(path).absoluteFilePath(), "/");
    }
    QByteArray url = "mailto:" + recipients.join(',');
    if (!fields.isEmpty())
        url += '?' + fields.join('&');

    if (!startsWell({"xdg-email", QString::fromLatin1(url)}))
        throw Error("Poštovní program se nepodařilo spustit.");
}

} // namespace obrix::platform
