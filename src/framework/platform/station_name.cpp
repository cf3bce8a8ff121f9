/*
 * Joins the host name and the effective user's account name, or the user's number without an
 * account entry.
 */
#include "framework/platform/station_name.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace obrix::platform {

QString stationName()
{
    const passwd* user = getpwuid(geteuid());
    return QSysInfo::machineHostName() + " # " +
           (user ? QString::fromLocal8Bit(user->pw_name) : QString::number(geteuid()));
}

} // namespace obrix::platform
