/*
 * Puts a shell script named like the real program in a temporary folder at the front of PATH, so
 * that processes started from the test run it instead. Each call leaves a numbered pair of files,
 * one with the arguments and one with the standard input. calls() reads the pairs back in order,
 * and the destructor restores PATH.
 */
#include "support/core/stand_in.h"

#include <QFile>
#include <QUrl>

namespace obrix::test {

QStringList StandIn::Call::after(const QString& option) const
{
    QStringList values;
    // Starts at 1 to look back one place, so an option at the very end adds nothing.
    for (qsizetype index = 1; index < arguments.size(); ++index)
        if (arguments[index - 1] == option)
            values << arguments[index];
    return values;
}

StandIn::Mail StandIn::Call::mail() const
{
    Mail mail;
    for (const QString& argument : arguments) {
        if (!argument.startsWith("mailto:"))
            continue;
        const QString url = argument.mid(7);
        // Decoding comes after splitting, so an encoded "&" (%26) stays inside its value.
        const auto decoded = [](QStringView text) { return QUrl::fromPercentEncoding(text.toLatin1()); };
        mail.to = decoded(url.section(u'?', 0, 0));
        for (const QString& field : url.section(u'?', 1).split(u'&', Qt::SkipEmptyParts)) {
            const QString name = field.section(u'=', 0, 0);
            const QString value = decoded(field.section(u'=', 1));
            if (name == "cc")
                mail.cc << value;
            else if (name == "subject")
                mail.subject << value;
            else if (name == "body")
                mail.body << value;
            else if (name == "attach")
                mail.attach << value;
        }
    }
    return mail;
}

StandIn::StandIn(const QString& program, int exitCode) : searchPath_(qgetenv("PATH"))
{
    // The script takes the first number without an .input file and writes the arguments before it.
    // A null byte ends each argument, so spaces and line breaks survive.
    const QByteArray script = R"(#!/bin/sh
n=0
while [ -e "${0%/*}/$n.input" ]; do n=$((n + 1)); done
printf '%s\0' "$@" > "${0%/*}/$n.arguments"
cat > "${0%/*}/$n.input"
exit )" + QByteArray::number(exitCode);
    QFile::setPermissions(folder_.write(program, script), QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", folder_.path().toLocal8Bit() + ':' + searchPath_);
}

StandIn::~StandIn()
{
    qputenv("PATH", searchPath_);
}

std::vector<StandIn::Call> StandIn::calls() const
{
    std::vector<Call> calls;
    // Numbers run from 0 without gaps, so the first missing .input ends the list.
    for (QString stem; stem = folder_ / QString::number(calls.size()), QFile::exists(stem + ".input");) {
        const QString arguments = QString::fromUtf8(QByteArrayView(readFile(stem + ".arguments")));
        // Without dropping the last null byte, split() would add an empty argument.
        calls.push_back({arguments.chopped(1).split(QChar::Null), readFile(stem + ".input")});
    }
    return calls;
}

} // namespace obrix::test
