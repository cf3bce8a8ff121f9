/*
 * Runs a piece of work and turns a std::runtime_error from it into a log entry, a stop box and
 * false; exceptions of other types pass on to the caller.
 */
#include "admin/forms/failure.h"

#include "framework/ui/messages.h"

namespace obrix::admin {

bool succeeds(Zq& zq, const QString& failure, const QString& title, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const std::runtime_error& error) {
        zq.chyba(failure + u' ' + error.what(), title);
        zq.clearWait();
        ui::stop(zq, zq.station.interaction.translate(failure) + "\n\n" + error.what(), title);
        return false;
    }
}

} // namespace obrix::admin
