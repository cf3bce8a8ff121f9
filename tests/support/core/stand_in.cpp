#include "support/core/stand_in.h"

#include <QFile>

namespace obrix::test {

QStringList StandIn::Call::after(const QString& option) const
{
    QStringList values;
    for (qsizetype index = 1; index < arguments.size(); ++index)
        if (arguments[index - 1] == option)
            values << arguments[index];
    return values;
}

StandIn::StandIn(const QString& program, int exitCode) : searchPath_(qgetenv("PATH"))
{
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
    for (QString stem; stem = folder_ / QString::number(calls.size()), QFile::exists(stem + ".input");) {
        const QString arguments = QString::fromUtf8(QByteArrayView(readFile(stem + ".arguments")));
        calls.push_back({arguments.chopped(1).split(QChar::Null), readFile(stem + ".input")});
    }
    return calls;
}

} // namespace obrix::test
