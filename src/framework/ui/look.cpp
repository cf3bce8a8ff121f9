#include "framework/ui/look.h"

#include "framework/values/errors.h"

#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QTranslator>

namespace obrix::ui {

namespace {

QByteArray resource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Obrázek " + path + " neexistuje.");
    return file.readAll();
}

QPixmap drawn(const QByteArray& svg, int height)
{
    QSvgRenderer renderer(svg);
    QPixmap pixmap(renderer.defaultSize() * (qreal(height) / renderer.defaultSize().height()));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon iconOf(const QByteArray& svg, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes)
        icon.addPixmap(drawn(svg, size));
    return icon;
}

} // namespace

void setUpLook(int txjazyk)
{
    // The colours of rows and boxes are chosen for a light background, whatever the desktop's theme.
    if (QApplication::style()->name() != "fusion")
        QApplication::setStyle("Fusion");
    if (QApplication::palette().window().color().lightness() < 128)
        QApplication::setPalette(QPalette(QColor(239, 239, 239)));
    // A greyed box still holds a figure that has to be read.
    QPalette colours = QApplication::palette();
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(QPalette::Disabled, role, QColor(140, 140, 140));
    QApplication::setPalette(colours);
    QApplication::setWindowIcon(programIcon());

    const QString name = "standard dialogs";
    delete qApp->findChild<QTranslator*>(name);
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    const QString catalogue = txjazyk == 1 ? "qtbase_de" : "qtbase_cs";
    if (txjazyk != 2 && translator->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

QIcon icon(const QString& name)
{
    return icon(name, QColor(31, 78, 121));
}

QIcon icon(const QString& name, const QColor& colour)
{
    return iconOf(resource(":/icons/" + name + ".svg").replace("currentColor", colour.name().toLatin1()), {16, 32, 64});
}

QIcon programIcon()
{
    return iconOf(resource(":/pictures/obrix.svg"), {16, 32, 64, 128});
}

QPixmap pictureOfHeight(const QString& name, int height)
{
    const qreal ratio = qApp->devicePixelRatio();
    const int pixels = qRound(height * ratio);
    const QString path = ":/pictures/" + name;
    QPixmap pixmap = name.endsWith(".svg") ? drawn(resource(path), pixels)
                                           : QPixmap(path).scaledToHeight(pixels, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace obrix::ui
