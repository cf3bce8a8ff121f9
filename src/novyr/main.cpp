#include "framework/data/station.h"
#include "framework/platform/station_name.h"
#include "framework/platform/termination.h"
#include "framework/ui/desktop.h"
#include "framework/ui/look.h"
#include "novyr/program.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    using namespace obrix;

    // The program takes no arguments: Qt gets only the name.
    int nameOnly = std::min(argc, 1);
    const QApplication application(nameOnly, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName("obrix");
    // The end of the desktop session stops the run between its steps, with nothing written, and ends the program.
    platform::quitOnTermination();
    ui::setUpLook(0);

    const Clock clock;
    ui::Desktop desktop;
    Station station(clock, desktop, platform::stationName(), QDir::currentPath());
    station.zq_verze = OBRIX_VERSION;
    desktop.attach(station);
    novyr::startUp(station);
    novyr::runTransfer(station);
    return station.ended ? EXIT_FAILURE : EXIT_SUCCESS;
}
