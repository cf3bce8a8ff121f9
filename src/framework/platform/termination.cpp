#include "framework/platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace obrix::platform {
namespace {

constexpr std::array signals = {SIGTERM, SIGHUP, SIGINT};

/// The handler may only write to a descriptor; the event loop reads the other end.
std::array<int, 2> wakeUp = {-1, -1};

volatile std::sig_atomic_t requested = 0;

void onSignal(int)
{
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(wakeUp[0], &byte, 1);
}

/// Once nobody reads the bytes, a signal ends the program on the spot again, and a new application may take over.
void letSignalsKill()
{
    for (const int signal : signals)
        std::signal(signal, SIG_DFL);
    for (int& end : wakeUp)
        ::close(std::exchange(end, -1));
    requested = 0;
}

} // namespace

bool terminationRequested()
{
    return requested != 0;
}

void quitOnTermination()
{
    if (wakeUp[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wakeUp.data()) != 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        std::array<char, 16> bytes{};
        while (::read(wakeUp[1], bytes.data(), bytes.size()) > 0) {
        }
        // Unlike quit(), this ends the nested loops of forms and boxes too, and needs no exec() of the application.
        QCoreApplication::exit(0);
    });
    // The notifier goes with the application.
    QObject::connect(notifier, &QObject::destroyed, letSignalsKill);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : signals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace obrix::platform
