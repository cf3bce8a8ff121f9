#pragma once

#include "framework/ui/boxes.h"

namespace obrix::ui {

/// Two boxes with "-" between them that keep their order: the one just changed takes the other along.
Part orderedPair(const Box& from, const Box& to);
/// `zq_2datum`
Part dateRange(QDate& from, QDate& to);
/// `zq_2vars`: two variable symbols. Once both are left, the second is no less than the first.
Part symbolRange(qint64& from, qint64& to);
/// `sel_2obd`, `sel_2dat`, `sel_2tbox`: a range that is enabled only while the check box above it is ticked.
Part optionalRange(bool& limited, const Part& range);

} // namespace obrix::ui
