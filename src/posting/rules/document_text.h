#pragma once

#include <QString>

namespace obrix::posting {

/// `poznden`: the short text by which a journal line names its document, such as PP-P1-15/2, BP-KB-3/12, OD-ZV-7 or
/// UC-01-123. An item of 0 is left out.
QString poznden(const QString& type, const QString& kind, qint64 number, qint64 item = 0);

} // namespace obrix::posting
