#pragma once

#include <QString>

namespace obrix::platform {

/// Sends bytes past the driver as one job to a print queue; an empty name means the default one. Throws an Error with
/// the reason when the job is not accepted.
void printRaw(const QString& printer, const QByteArray& bytes);

} // namespace obrix::platform
