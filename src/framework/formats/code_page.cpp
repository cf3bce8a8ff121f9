#include "framework/formats/code_page.h"

#include <QStringDecoder>
#include <algorithm>

namespace obrix::formats {
namespace {

// The characters of the bytes from 128 up, sixteen to a line.
// clang-format off
constexpr QStringView windows1250 =
    u"€\x81‚\x83„…†‡\x88‰Š‹ŚŤŽŹ"
    u"\x90‘’“”•–—\x98™š›śťžź"
    u"\u00a0ˇ˘Ł¤Ą¦§¨©Ş«¬\u00ad®Ż"
    u"°±˛ł´µ¶·¸ąş»Ľ˝ľż"
    u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎ"
    u"ĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
    u"ŕáâăäĺćçčéęëěíîď"
    u"đńňóôőö÷řůúűüýţ˙";
constexpr QStringView dos852 =
    u"ÇüéâäůćçłëŐőîŹÄĆ"
    u"ÉĹĺôöĽľŚśÖÜŤťŁ×č"
    u"áíóúĄąŽžĘę¬źČş«»"
    u"░▒▓│┤ÁÂĚŞ╣║╗╝Żż┐"
    u"└┴┬├─┼Ăă╚╔╩╦╠═╬¤"
    u"đĐĎËďŇÍÎě┘┌█▄ŢŮ▀"
    u"ÓßÔŃńňŠšŔÚŕŰýÝţ´"
    u"\u00ad˝˛ˇ˘§÷¸°¨˙űŘř■\u00a0";
constexpr QStringView kamenicky =
    u"ČüéďäĎŤčěĚĹÍľĺÄÁ"
    u"ÉžŽôöÓůÚýÖÜŠĽÝŘť"
    u"áíóúňŇŮÔšřŕŔ¼§«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
constexpr QStringView iso8859_2 =
    u"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f"
    u"\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f"
    u"\u00a0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00adŽŻ"
    u"°ą˛ł´ľśˇ¸šşťź˝žż"
    u"ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎ"
    u"ĐŃŇÓÔŐÖ×ŘŮÚŰÜÝŢß"
    u"ŕáâăäĺćçčéęëěíîď"
    u"đńňóôőö÷řůúűüýţ˙";
// clang-format on

QStringView upperHalf(CodePage page)
{
    switch (page) {
    case CodePage::Windows1250:
        return windows1250;
    case CodePage::Dos852:
        return dos852;
    case CodePage::Kamenicky:
        return kamenicky;
    case CodePage::Iso8859_2:
        return iso8859_2;
    }
    return windows1250;
}

char byteOf(QChar character, QStringView upper)
{
    if (character.unicode() < 128)
        return character.toLatin1();
    if (const auto index = upper.indexOf(character); index >= 0)
        return static_cast<char>(128 + index);
    if (character.decompositionTag() == QChar::Canonical)
        return byteOf(character.decomposition().front(), upper);
    // Letters that are no letter with an accent, and dashes and the minus sign, have a plain letter or sign of their
    // own: a receiving program reads "Orsted" or "-5" rather than "?rsted" or "?5".
    static constexpr std::pair<char16_t, char> plain[] = {
        {u'ø', 'o'}, {u'Ø', 'O'}, {u'ð', 'd'}, {u'Ð', 'D'}, {u'ı', 'i'}, {u'ħ', 'h'}, {u'Ħ', 'H'}, {u'ŧ', 't'},
        {u'Ŧ', 'T'}, {u'ŀ', 'l'}, {u'Ŀ', 'L'}, {u'‐', '-'}, {u'‑', '-'}, {u'‒', '-'}, {u'―', '-'}, {u'−', '-'}};
    const auto* found = std::ranges::find(plain, character.unicode(), &std::pair<char16_t, char>::first);
    return found != std::end(plain) ? found->second : '?';
}

QString translated(QString text, QStringView from, QStringView to)
{
    for (QChar& character : text)
        if (const auto index = from.indexOf(character); index >= 0)
            character = to[index];
    return text;
}

} // namespace

QString decode(QByteArrayView bytes, CodePage page)
{
    const QStringView upper = upperHalf(page);
    QString text = QString::fromLatin1(bytes);
    for (QChar& character : text)
        if (character.unicode() >= 128)
            character = upper[character.unicode() - 128];
    return text;
}

QByteArray encode(QStringView text, CodePage page)
{
    const QStringView upper = upperHalf(page);
    QByteArray bytes(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), bytes.begin(), [&](QChar each) { return byteOf(each, upper); });
    return bytes;
}

bool meantAsUtf8(QStringView text, CodePage page)
{
    const bool dos = page != CodePage::Windows1250;
    const auto meant = [dos](QChar c) {
        const char16_t code = c.unicode();
        if (code < 128)
            return false;
        // Signs such as £, ², ½, →, ≤ or ✓: in code page 1250 their bytes would begin with Â, Ă or â, which Czech text
        // does not have.
        if (code < 0x100 || (code >= 0x2000 && code < 0x3000) || c.isSurrogate())
            return true;
        const QChar::Script script = c.script();
        if (dos)
            return script == QChar::Script_Latin;
        return byteOf(c, windows1250) != '?' || script == QChar::Script_Latin || script == QChar::Script_Greek ||
               script == QChar::Script_Cyrillic || script == QChar::Script_Han;
    };
    if (std::ranges::any_of(text, meant))
        return true;
    // Letters written as a base and its accent ("u" and a ring) are meant when they make a letter together; the marks
    // that text in code page 1250 happens to form follow letters they make nothing with ("VĚŠET").
    if (!std::ranges::any_of(text, [](QChar c) { return c.isMark(); }))
        return false;
    return std::ranges::any_of(text.toString().normalized(QString::NormalizationForm_C), meant);
}

QString decodeUtf8Or1250(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // The decoder drops a leading mark, which says what the file is all by itself.
    const bool utf8Meant = bytes.startsWith("\xEF\xBB\xBF") || meantAsUtf8(text);
    return utf8.hasError() || !utf8Meant ? decode(bytes) : text;
}

QString latwin(QString text)
{
    const QString misread = decode(encode(u"áÁčČďĎéěÉĚíÍňŇóÓřŘšŠťŤúÚůŮýÝŹžŽ", CodePage::Dos852));
    return translated(std::move(text), misread, u"áÁčČďĎéěÉĚíÍňŇóÓřŘšŠťŤúÚůŮýÝZžŽ");
}

QString winnic(QString text)
{
    return translated(std::move(text), u"áÁčČďĎéěÉĚíÍĺĹňŇóÓřŘšŠťŤúÚůŮýÝžŽ", u"aAcCdDeeEEiIlLnNoOrRsStTuUuUyYzZ");
}

} // namespace obrix::formats
