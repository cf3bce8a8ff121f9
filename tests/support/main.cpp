#include <QApplication>
#include <QDir>
#include <QFile>
#include <gmock/gmock.h>

namespace {

/// The platform of the tests. Pictures are taken on the screen of a small office laptop, 1366 x 768, so that they show
/// what such a user sees; otherwise the offscreen platform's own screen does.
QByteArray platform()
{
    if (qEnvironmentVariableIsSet("OBRIX_TEST_PLATFORM"))
        return qgetenv("OBRIX_TEST_PLATFORM");
    if (qEnvironmentVariableIsEmpty("OBRIX_SHOTS"))
        return "offscreen";
    const QString path = QDir::temp().filePath(QString("obrix-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return "offscreen";
    file.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    return "offscreen:configfile=" + QFile::encodeName(path);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", platform());
    testing::InitGoogleMock(&argc, argv);
    const QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
