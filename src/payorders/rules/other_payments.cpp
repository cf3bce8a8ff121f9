#include "payorders/rules/other_payments.h"

#include "framework/formats/code_page.h"
#include "framework/formats/dbf.h"
#include "framework/values/errors.h"

#include <QFileInfo>

namespace obrix::payorders {

namespace {

constexpr qint64 largestPkb = 16 << 20;

[[noreturn]] void notPkb(const QString& path)
{
    throw Refusal("Soubor " + QFileInfo(path).fileName() + " není soubor plateb PKB.", Refusal::Style::Stop);
}

/// A value of a record that the payments cannot hold, or one with a sign.
[[noreturn]] void badValue(const QString& path, qint64 record, const QString& field)
{
    throw Refusal("Soubor " + QFileInfo(path).fileName() + " není soubor plateb PKB: věta " + QString::number(record) +
                      ", pole " + field + ".",
                  Refusal::Style::Stop);
}

/// Whether a saved list can hold the value again: a text of another code page may have characters that ours lacks.
bool savable(const Value& value)
{
    if (!value.is<QString>())
        return true;
    const QString text = value.to<QString>();
    return formats::decode(formats::encode(text)) == text;
}

bool sameFields(const Uhradyo& a, const Uhradyo& b)
{
    Uhradyo left = a, right = b;
    left.recno = right.recno = 0;
    left.deleted = right.deleted = false;
    return left == right;
}

} // namespace

std::vector<Uhradyo> readPkb(const QString& path)
{
    if (QFileInfo(path).size() > largestPkb)
        notPkb(path);
    std::optional<formats::DbfFile> file;
    try {
        file.emplace(path);
    } catch (const Error&) {
        notPkb(path);
    }
    const Fields& ours = Uhradyo::structure().fields();
    int shared = 0;
    for (const Field& field : file->fields()) {
        const int at = indexOf(ours, field.name);
        if (at < 0)
            continue;
        if (field.type != ours[at].type)
            notPkb(path);
        ++shared;
    }
    if (shared == 0 || indexOf(file->fields(), u"ZBYFA") < 0)
        notPkb(path);
    std::vector<Uhradyo> rows;
    try {
        rows = file->rows<Uhradyo>();
    } catch (const Error& error) {
        // A damaged record, such as a day that its month lacks: the error names the file, the record and the field.
        throw Refusal(error.text(), Refusal::Style::Stop);
    }
    // Texts come without their trailing blanks, so an account of blanks alone is empty here.
    std::erase_if(rows, [](const Uhradyo& row) { return row.uctfa.left(6).trimmed().isEmpty(); });
    // A wider field of the file may hold an amount or an account that ours would refuse or cut, or an amount of
    // more decimals, which is kept as ours holds it; a file of another code page, a character that ours lacks.
    for (Uhradyo& row : rows) {
        for (int at = 0; at < std::ssize(ours); ++at) {
            const Value value = Uhradyo::structure().get(&row, at);
            if (!ours[at].fits(value) || !savable(value))
                badValue(path, row.recno, ours[at].name);
            Uhradyo::structure().set(&row, at, ours[at].fitted(value));
        }
        // The bank's files would take a sign with the amount or a symbol.
        if (row.zbyfa.sign() < 0)
            badValue(path, row.recno, "ZBYFA");
        for (const auto& [number, name] :
             {std::pair<qint64, const char*>{row.cisfa, "CISFA"}, {row.spefa, "SPEFA"}, {row.konfa, "KONFA"}})
            if (number < 0)
                badValue(path, row.recno, name);
    }
    for (Uhradyo& row : rows)
        row.recno = 0;
    return rows;
}

int loadPkb(Books& books, const std::vector<Uhradyo>& loaded, QDate dat)
{
    return books.transaction([&] {
        for (const Uhradyo& row : books.uhradyo.where(Uhradyo::Casfa == Decimal(0)).rows())
            books.uhradyo.remove(row);
        const std::vector<Uhradyo> present = books.uhradyo.rows();
        int added = 0;
        for (Uhradyo row : loaded) {
            if (row.splfa.isNull())
                row.splfa = dat;
            if (std::ranges::any_of(present, [&](const Uhradyo& other) { return sameFields(other, row); }))
                continue;
            books.uhradyo.append(row);
            ++added;
        }
        return added;
    });
}

void savePkb(const QString& path, const std::vector<Uhradyo>& rows)
{
    formats::writeDbf(path, Dataset::of(rows));
}

void saveAsTemplate(Books& books, const Uhradyo& payment)
{
    books.uhradyk.append({.cisfa = payment.cisfa,
                          .zbyfa = payment.zbyfa,
                          .ad1fa = payment.ad1fa,
                          .uctfa = payment.uctfa,
                          .spefa = payment.spefa,
                          .konfa = payment.konfa});
}

Uhradyo paymentOf(const Uhradyk& pattern, QDate dat)
{
    return {.cisfa = pattern.cisfa,
            .zbyfa = pattern.zbyfa,
            .splfa = dat,
            .ad1fa = pattern.ad1fa,
            .uctfa = pattern.uctfa,
            .spefa = pattern.spefa,
            .konfa = pattern.konfa};
}

} // namespace obrix::payorders
