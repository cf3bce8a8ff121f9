#include "framework/platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <gmock/gmock.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace obrix::platform {
namespace {

// In a child of its own, for the signals' handling stays with the process.
TEST(Termination, ASignalQuitsTheApplicationAndKillsAgainOnceItsNotifierIsGone)
{
    const pid_t child = fork();
    if (child == 0) {
        alarm(10);
        quitOnTermination();
        QTimer::singleShot(0, qApp, [] { std::raise(SIGTERM); });
        if (QCoreApplication::exec() != 0)
            _exit(1);
        // As when the application object is destroyed.
        qDeleteAll(qApp->findChildren<QSocketNotifier*>());
        std::raise(SIGTERM);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

} // namespace
} // namespace obrix::platform
