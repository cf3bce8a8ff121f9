#pragma once

#include "framework/formats/code_page.h"
#include "framework/values/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// What every statement reader shares: the file read whole and checked, its lines, fields at byte positions, and the
// routines that turn account numbers, amounts and dates of the banks' files into values.
namespace obrix::bankimport {

/// A row of a statement reader (`Z_BANKY`): a statement header or one of its items.
struct ReaderRow {
    bool hlavicka = false;
    Decimal pocatek, konec;
    QString menauctu, kl_nazev;
    qint64 kl_predc = 0, kl_nucet = 0;
    int kl_banka = 0;
    QString kl_ucet;
    int c_vypisu = 0;
    QDate d_vypisu;
    qint64 ps_predc = 0, ps_nucet = 0;
    int ps_banka = 0;
    QString ps_ucet;
    QString mena;
    Decimal castka;
    bool storno = false;
    qint64 vs = 0;
    int ks = 0;
    qint64 ss = 0;
    QString text1, text2;
};

/// Files above this size are refused unread.
constexpr qint64 statementLimit = qint64(64) << 20;
/// A file of more lines is refused: some formats make an item of every line, even an empty one, and no bank writes
/// a statement file of so many.
constexpr std::size_t mostStatementLines = 1'000'000;

/// The code that a file names in its declaration.
enum class Declared { Windows1250, Iso8859_2, Utf8 };

/// A statement file, read whole, split at CR, LF or CR LF. A break at the very end makes no extra line, nor does the
/// Ctrl+Z that ends the files of DOS programs.
class StatementFile {
public:
    /// `fixedWidth`: the format reads fields at byte positions, so a line in UTF-8 with letters of several bytes would
    /// shift them, and is refused. The other formats read such a line with its letters in code page 1250. A UTF-8 mark
    /// at the start is passed over and makes every line UTF-8; a file that declares its code is read in it, with no
    /// line judged. `page`: the code page of the format's texts, by which a line that happens to be valid UTF-8 is
    /// judged.
    static StatementFile read(const QString& path, bool fixedWidth,
                              formats::CodePage page = formats::CodePage::Windows1250);
    /// The same over bytes at hand; `path` only names the file in a refusal.
    static StatementFile fromBytes(const QString& path, QByteArray bytes, bool fixedWidth,
                                   formats::CodePage page = formats::CodePage::Windows1250);

    const QString& path() const { return path_; }
    const std::vector<QByteArray>& lines() const { return lines_; }
    /// True when the last line ends with a line break.
    bool endsWithBreak() const { return endsWithBreak_; }

    /// The refusal "Soubor … nelze nahrát: reason (řádek n).", line counted from 1; 0 names no line.
    [[noreturn]] void refuse(const QString& reason, int line = 0) const;
    /// True for the last line when no break ends it and it holds more than blanks: the one line that a file cut off
    /// in writing or copying leaves short. Blanks after the last break are no record, cut or whole.
    bool mayBeCut(int line) const;
    /// Refuses a last line without its break that ends before `lastPosition`, the last byte its record reads.
    void requireWhole(int line, int lastPosition) const;

private:
    /// A line as the readers take it: in UTF-8, refused when `fixedWidth`, else turned into code page 1250. A file
    /// that names its code in its declaration is read in that one. `written`: the code of a line not in UTF-8.
    QByteArray inCodePage(QByteArray line, bool marked, std::optional<Declared> declared, formats::CodePage written,
                          bool fixedWidth, formats::CodePage page) const;

    QString path_;
    std::vector<QByteArray> lines_;
    bool endsWithBreak_ = true;
};

/// The bytes from the 1-based position `from`, `width` of them; what lies beyond the line is empty.
QByteArray bytesAt(const QByteArray& line, int from, int width);
/// A text field in code page 1250 with its control characters turned blanks, trimmed, at most `width` characters.
QString textOf(QByteArrayView bytes, int width = 30);

/// A whole number as the banks write it: leading blanks skipped, an optional sign, digits up to the first character
/// that cannot continue; no digit reads 0. A number of more digits than `digits` refuses with
/// "číslo se nevejde do pole " + `field` at that line.
qint64 wholeNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field);
/// The same for an amount of hundredths.
Decimal hundredths(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field);
/// A number of a field at fixed positions, read as wholeNumber(). Anything but blanks after its digits within the
/// field, or before them, refuses with `field` + " se nedá přečíst": a damaged or shifted record would give part of a
/// number, such as 0,28 of an amount of 280,80 or another invoice's variable symbol.
qint64 fixedNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field);
/// A symbol of a field between separators or tags, read as wholeNumber(). Text may follow its digits, but more digits
/// after a stray character refuse with `field` + " se nedá přečíst": "2012O07" is no symbol 2012.
qint64 separatedNumber(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field);
/// The same for an amount of hundredths.
Decimal fixedHundredths(const StatementFile& file, int line, QByteArrayView bytes, int digits, const QString& field);

/// `val` of an amount text, refusing more than 12 whole digits with "číslo se nevejde do pole " + `field`, and a number
/// followed by a minus, by a second decimal separator or by more digits after a stray character with `field` +
/// " se nedá přečíst".
Decimal amountText(const StatementFile& file, int line, const QByteArray& text, const QString& field);

/// `ucet`: "19-123456-789/0100"; empty when prefix and base number are both 0.
QString ucet(qint64 prefix, qint64 base, int bank);
/// `val`: blanks removed, points read as commas, the first comma the decimal separator. Decimals past the sixth are
/// dropped; a number of more than 15 whole digits reads 0 and clears `fits`.
Decimal val(QString text, bool* fits = nullptr);
// Day, month and year are digits, blanks around them aside: a sign or any other character gives no date.

/// The date of those three fields, in the year `century` + year.
QDate dateOf(QStringView year, QStringView month, QStringView day, int century = 0);
/// `rrrrmmdd`: YYYYMMDD, or YYYY-MM-DD with any one-character separators; anything else gives no date.
QDate rrrrmmdd(QStringView text);
/// `ddmmrr`: DDMMYY of the year 2000 + YY, or DDMMYYYY.
QDate ddmmrr(QStringView text);
/// DD.MM.YYYY; anything else gives no date.
QDate dottedDate(QStringView text);

} // namespace obrix::bankimport
