/*
 * Spells an amount in Czech words without spaces and appends the hundredths as a fraction.
 * `cslovy` separates the two parts, `wordsOf` takes off the powers of a thousand and calls itself
 * for the count of each, and `cslovyp` ends the recursion with the last three digits.
 */
#include "framework/values/amount_in_words.h"

namespace obrix::inline values {
namespace {

// The gender changes only the words for one and two: "jeden", "dva" against "jedna", "dvě".
enum class Gender { Masculine, Feminine };

/// A power of a thousand, with its word after one, after two to four, and after any other count.
struct Scale {
    qint64 size;
    Gender gender;
    const char* one;
    const char* few;
    const char* many;
};

// The order must run from the largest down, since `wordsOf` passes the remainder of one scale to
// the next.
constexpr Scale scales[] = {
    {1'000'000'000'000, Gender::Masculine, "bilion", "biliony", "bilionů"},
    {1'000'000'000, Gender::Feminine, "miliarda", "miliardy", "miliard"},
    {1'000'000, Gender::Masculine, "milion", "miliony", "milionů"},
    {1'000, Gender::Masculine, "tisíc", "tisíce", "tisíc"},
};

/// The words of a group of up to three digits.
QString cslovyp(qint64 group, Gender gender)
{
    constexpr const char* hundreds[] = {"",       "jednosto", "dvěstě",  "třista", "čtyřista",
                                        "pětset", "šestset",  "sedmset", "osmset", "devětset"};
    constexpr const char* tens[] = {"",        "",        "dvacet",    "třicet",   "čtyřicet",
                                    "padesát", "šedesát", "sedmdesát", "osmdesát", "devadesát"};
    constexpr const char* belowTwenty[] = {"",        "jeden",    "dva",      "tři",     "čtyři",
                                           "pět",     "šest",     "sedm",     "osm",     "devět",
                                           "deset",   "jedenáct", "dvanáct",  "třináct", "čtrnáct",
                                           "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct"};
    constexpr const char* feminine[] = {"", "jedna", "dvě"};

    // Numbers below twenty have words of their own: 15 gives `last` 15 and an empty word for the
    // tens, while 42 gives "čtyřicet" and `last` 2. The group must lie between 0 and 999 to stay
    // within the tables.
    const qint64 last = group % 100 < 20 ? group % 100 : group % 10;
    return QString(hundreds[group / 100]) + tens[group % 100 / 10] +
           (gender == Gender::Feminine && last <= 2 ? feminine[last] : belowTwenty[last]);
}

QString wordsOf(qint64 whole, Gender gender)
{
    QString words;
    for (const Scale& scale : scales) {
        const qint64 count = whole / scale.size;
        // Counts ending in 10 to 19 take the third form, so 12 gives 0 here and "tisíc", while 23
        // gives 3 and "tisíce".
        const qint64 last = count % 100 / 10 == 1 ? 0 : count % 10;
        if (count > 0)
            words += wordsOf(count, scale.gender) + (last == 1                ? scale.one
                                                     : last >= 2 && last <= 4 ? scale.few
                                                                              : scale.many);
        whole %= scale.size;
    }
    return words + cslovyp(whole, gender);
}

} // namespace

QString cslovy(const Decimal& amount)
{
    // Further decimals are cut, not rounded: 1.999 gives 199. An amount of -0.004 gives 0 and so
    // "nula" without a minus.
    const qint64 hundredths = amount.abs().truncate(2).toScaled(2);
    if (hundredths == 0)
        return "nula";
    return (amount < 0 ? "mínus" : "") + wordsOf(hundredths / 100, Gender::Feminine) +
           (hundredths % 100 > 0 ? QString::number(hundredths % 100) + "/100" : QString());
}

} // namespace obrix::inline values
