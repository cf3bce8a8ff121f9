#include "framework/platform/station_name.h"
#include "framework/platform/termination.h"
#include "framework/ui/desktop.h"
#include "framework/ui/look.h"
#include "shell/program.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    using namespace obrix;

    const shell::Switch option(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    // The command line is the program's own: Qt gets only the name.
    int nameOnly = std::min(argc, 1);
    const QApplication application(nameOnly, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName("obrix");
    // The end of the desktop session leaves by the exit housekeeping, like the exit command.
    platform::quitOnTermination();
    ui::setUpLook(option.language);

    const Clock clock;
    ui::Desktop desktop;
    Station station(clock, desktop, platform::stationName(), QDir::currentPath());
    station.zq_verze = OBRIX_VERSION;
    desktop.attach(station);
    shell::runProgram(station, option);
    return station.ended ? EXIT_FAILURE : EXIT_SUCCESS;
}
