/*
 * Turns a text and a printer setup into the bytes of one print job. The text is first encoded to
 * one byte per character and closed with a form feed, then a 128-entry table replaces the bytes
 * from 128 up. The control codes are parsed from decimal lists and put around the body only
 * afterwards, so the table never alters them.
 */
#include "framework/formats/printer_text.h"

#include "framework/formats/code_page.h"

#include <array>

namespace obrix::formats {
namespace {

/// What is printed for the bytes of code page 1250 from 128 up. A character that the printer lacks gets a look-alike.
using Conversion = std::array<quint8, 128>;

// clang-format off
constexpr Conversion kamenicky{
     32,  32,  44,  32, 249,  46, 197, 216,  32,  37, 155,  60,  83, 134, 146,  90,
     32,  39,  96, 250,  34, 254,  45, 196,  32,  32, 168,  62, 115, 159, 145, 122,
     32,  32,  32,  76,  32,  65, 124, 173,  34,  32,  83, 174, 191,  45,  32,  90,
    248, 241,  32, 108,  39, 230, 184,  46,  44,  97, 115, 175, 156,  34, 140, 122,
    171, 143,  65,  65, 142, 138,  67,  67, 128, 144,  69,  69, 137, 139,  73, 133,
     68,  78, 165, 149, 167, 153, 153, 120, 158, 166, 151, 154, 154, 157,  84, 225,
    170, 160,  97,  97, 132, 141,  99,  99, 135, 130, 101, 101, 136, 161, 105, 131,
    100, 110, 164, 162, 147, 148, 148, 246, 169, 150, 163, 129, 129, 152, 116,  32,
};
constexpr Conversion latin2{
     32,  32,  44,  32, 249,  46, 197, 197,  32,  37, 230,  60,  83, 155, 166,  90,
     32,  39,  96, 250,  34, 254,  45, 196,  32,  32, 231,  62, 115, 156, 167, 122,
     32,  32,  32,  76,  32,  65, 124, 245,  34,  32,  83, 174, 191,  45,  32,  90,
    248,  45,  32, 108,  39, 117, 191,  46,  44,  97, 115, 175, 149,  34, 150, 122,
    232, 181,  65,  65, 142, 145,  67,  67, 172, 144,  69,  69, 183, 214,  73, 210,
     68,  78, 213, 224, 226, 153, 153, 120, 252, 222, 233, 154, 154, 237,  84, 225,
    234, 160,  97,  97, 132, 146,  99,  99, 159, 130, 101, 101, 216, 161, 105, 212,
    100, 110, 229, 162, 147, 148, 148, 246, 253, 133, 163, 129, 129, 236, 116,  32,
};
constexpr Conversion withoutAccents{
     32,  32, 130,  32, 132, 133,  43,  43,  32, 137,  83, 139,  83,  84,  90,  90,
     32, 145, 146, 147, 148,  32, 150, 151,  32,  32, 115, 155, 115, 116, 122, 122,
     32, 161,  32,  76,  32,  65, 166, 167, 168, 169,  83, 139,  32, 173,  32,  90,
     32, 177,  32, 108, 180, 181, 182, 183,  32,  97, 115, 155,  76,  34, 108, 122,
     82,  65,  65,  65,  65,  76,  67,  67,  67,  69,  69,  69,  69,  73,  73,  68,
     68,  78,  78,  79,  79,  79,  79, 215,  82,  85,  85,  85,  85,  89,  84,  32,
    114,  97,  97,  97,  97, 108,  99,  99,  99, 101, 101, 101, 101, 105, 105, 100,
    100, 110, 110, 111, 111, 111, 111, 247, 114, 117, 117, 117, 117, 121, 116,  32,
};
// clang-format on

/// The conversion for a printer's character set, or none.
const Conversion* zavkody(const QString& set)
{
    // The match is exact and case-sensitive. Any other set, "W" included, gives null, and
    // printerJob() then leaves the encoded bytes as they are.
    return set == "K" ? &kamenicky : set == "L" ? &latin2 : set == "N" ? &withoutAccents : nullptr;
}

} // namespace

QByteArray printerJob(const QString& text, const PrinterSetup& setup)
{
    // The form feed can join the body before the conversion because its code, 12, lies below 128.
    // A byte of 138, by contrast, is replaced by entry 10 of the table.
    QByteArray body = encode(text) + '\f';
    if (const Conversion* conversion = zavkody(setup.characterSet))
        for (char& byte : body)
            if (const auto code = static_cast<quint8>(byte); code >= 128)
                byte = static_cast<char>((*conversion)[code - 128]);

    const QByteArray lineBreak = setup.deviceCopy ? "\r\n" : "";
    // A blank list adds nothing, not even the line break. With deviceCopy and start codes "27 67
    // 24", the job begins with CR LF, the three bytes, then CR LF and the body.
    const auto codes = [&](const QString& list) {
        return list.trimmed().isEmpty() ? QByteArray() : lineBreak + pkody(list);
    };
    return codes(setup.startCodes) + lineBreak + body + codes(setup.endCodes);
}

QByteArray pkody(const QString& codes)
{
    QByteArray bytes;
    int number = -1;
    // The added space ends the last number, which would otherwise never be written, as bytes are
    // appended only at a character that is no digit.
    for (const QChar character : codes + u' ') {
        if (character >= u'0' && character <= u'9') {
            // The cap at 256 marks a number as too large and keeps a long run of digits from
            // overflowing: "1000" goes 1, 10, 100, 256 and is dropped.
            number = std::min(256, std::max(number, 0) * 10 + character.digitValue());
            continue;
        }
        // A number of -1 means that no digits came since the last separator, so repeated
        // separators add nothing, while a written "0" does give a zero byte.
        if (number >= 0 && number < 256)
            bytes += static_cast<char>(number);
        number = -1;
    }
    return bytes;
}

} // namespace obrix::formats
