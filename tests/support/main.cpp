#include <QApplication>
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

namespace {

/// The screen that pictures are taken on: that of a small office laptop, 1366 x 768, so that they show what such a user
/// sees. The platform reads it as it starts, and the file goes at once.
QString screenFile()
{
    return QDir::temp().filePath(QString("obrix-screen-%1.json").arg(QCoreApplication::applicationPid()));
}

/// The platform of the tests: the offscreen one with the laptop's screen, so that the forms are laid out as its user
/// sees them. QT_SCALE_FACTOR scales that screen as a user's setting does.
QByteArray platform()
{
    if (qEnvironmentVariableIsSet("OBRIX_TEST_PLATFORM"))
        return qgetenv("OBRIX_TEST_PLATFORM");
    QFile file(screenFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "offscreen";
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return "offscreen:configfile=" + QFile::encodeName(file.fileName());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", platform());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    QFile::remove(screenFile());
    return RUN_ALL_TESTS();
}
