#pragma once

#include <QByteArrayView>
#include <optional>

// Text files of other programs are read in code page 1250, their columns counted in bytes.
namespace obrix::posting {

/// The line, counted from 1, of the first byte above 127 in bytes that are valid UTF-8 as a whole: such bytes were
/// written in UTF-8, since text in code page 1250 whose letters have diacritics is, in practice, never valid UTF-8.
/// None for any other bytes. Lines end in CR LF, a lone LF or a lone CR.
std::optional<qint64> firstUtf8Line(QByteArrayView bytes);

} // namespace obrix::posting
