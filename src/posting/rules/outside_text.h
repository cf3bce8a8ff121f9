#pragma once

#include <QByteArrayView>
#include <optional>

// Text files of other programs are read in code page 1250, their columns counted in bytes.
namespace obrix::posting {

/// The line, counted from 1, of the first byte above 127 in bytes that are valid UTF-8 as a whole and read as text
/// meant in UTF-8 (see formats::meantAsUtf8); 1 for bytes that begin with the mark of UTF-8, whatever follows it. None
/// for any other bytes. Lines end in CR LF, a lone LF or a lone CR.
std::optional<qint64> firstUtf8Line(QByteArrayView bytes);

} // namespace obrix::posting
