#pragma once

#include <QDir>
#include <QFileInfo>

namespace obrix::bankimport {

/// A hand-made statement file of tests/samples/bankimport.
inline QString samplePath(const QString& name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath("../../../tests/samples/bankimport/" + name);
}

} // namespace obrix::bankimport
