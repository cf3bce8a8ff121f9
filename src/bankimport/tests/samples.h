#pragma once

#include <QDir>

namespace obrix::bankimport {

/// A hand-made statement file of tests/samples/bankimport.
inline QString samplePath(const QString& name)
{
    return QDir(QStringLiteral(BANK_SAMPLES)).filePath(name);
}

} // namespace obrix::bankimport
