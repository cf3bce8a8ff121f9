#include "framework/ui/grid/search.h"

#include "framework/data/zq.h"
#include "framework/ui/control.h"
#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/values/errors.h"

namespace obrix::ui {
namespace {

const QString title = "Hledání podle podmínky";
constexpr int longestText = 15;

bool isText(const Field& field)
{
    return field.type == FieldType::Text || field.type == FieldType::Memo;
}

QString searchPicture(const Field& field, const QString& picture)
{
    if (!isText(field))
        return picture;
    return picture.isEmpty() ? QString(12, u'!') : picture.left(longestText);
}

Value currentValue(RowList& list, const RowField& source, const QString& picture)
{
    const auto row = list.current();
    const Value value = row ? source.get(row.get()) : source.field.blank();
    return isText(source.field) ? value.toString().trimmed().left(picture.size()).trimmed() : value;
}

/// The value of the last search, where that searched a field of this name and its value is one of this field's type
/// that fits it: a field of another table may bear the same name.
std::optional<Value> remembered(const Zq& zq, const QString& name, const Field& field)
{
    if (zq.hlpole != name)
        return std::nullopt;
    Value value = zq.hlhodnota;
    if (field.type == FieldType::Number) {
        const auto number = Decimal::parse(zq.hlhodnota);
        if (!number || !field.fits(*number))
            return std::nullopt;
        value = *number;
    } else if (field.type == FieldType::Date || field.type == FieldType::DateTime) {
        if (value.toDate().isNull() && !zq.hlhodnota.trimmed().isEmpty())
            return std::nullopt;
    }
    return field.fitted(value);
}

/// Where a search starts that goes on from the current row.
int placeAfterCurrent(RowList& list, int step)
{
    return (list.place() == RowList::nowhere ? list.size() : list.place()) + step;
}

/// The Czech accented letters that a search may take as plain ones. Others, such as "ď" and "ó", stay.
QString withoutAccents(QString text)
{
    static const QString accented = "ÁČÉĚŇŘŠŤÚŮŽÍÝáčéěňřšťúůžíý", plain = "ACEENRSTUUZIYaceenrstuuziy";
    for (QChar& letter : text)
        if (const auto at = accented.indexOf(letter); at >= 0)
            letter = plain[at];
    return text;
}

/// A text matches in any letter case where it holds the wanted one, or with `fromStart` where it begins with it; any
/// other value only when it is equal.
struct Match {
    bool fromStart = false, plainLetters = false;

    bool operator()(const RowField& source, const void* row, const Value& wanted) const
    {
        const Value value = source.get(row);
        if (!isText(source.field))
            return value == wanted;
        QString text = value.toString(), sought = wanted.toString().trimmed();
        if (plainLetters) {
            text = withoutAccents(text);
            sought = withoutAccents(sought);
        }
        if (fromStart)
            return text.left(sought.size()).trimmed().compare(sought, Qt::CaseInsensitive) == 0;
        return text.contains(sought, Qt::CaseInsensitive);
    }
};

int findMatch(Zq& zq, RowList& list, const RowField& source, const Value& wanted, int from, int step, Match match)
{
    const RowTest test = [&](const void* row) { return match(source, row, wanted); };
    // A value other than a text matches only when equal, which the store finds by its indexes, not reading every row
    // on the way.
    const bool byStore = step == 1 && source.isDeclared() && !isText(source.field);
    const int found = byStore ? list.findFirst(Condition(source.field, Condition::Test::Equal, {wanted}), test, from)
                              : list.find(test, from, step);
    zq.clearWait();
    if (found != RowList::nowhere)
        list.moveTo(found);
    return found;
}

bool moveToMatch(Zq& zq, RowList& list, const RowField& source, const Value& wanted, int from, int step)
{
    const bool found = findMatch(zq, list, source, wanted, from, step, {}) != RowList::nowhere;
    if (!found)
        notice(zq, "Nenašel jsem");
    return found;
}

/// A search given up is remembered with the value as far as it was typed, so Esc takes that text as the close button
/// does. Text that makes no value, such as a half-typed date, is dropped: Esc always closes.
void keepTypedOnEscape(Form& form)
{
    form.window().addShortcut(Qt::Key_Escape, [&form] {
        form.attempt([&form] {
            if (Control* box = form.current()) {
                try {
                    box->commit();
                } catch (const Refusal&) {
                    box->revert();
                }
            }
            form.close();
        });
    });
}

} // namespace

void hledej(Zq& zq, RowList& list, const ColumnSetup& column)
{
    const RowField& source = column.source;
    const QString name = source.isDeclared() ? source.field.name : column.head;
    const QString picture = searchPicture(source.field, column.picture);
    Value wanted = remembered(zq, name, source.field).value_or(currentValue(list, source, picture));

    int from = 0, step = 1;
    const auto goingOn = [&](int direction) {
        return [&, direction] { from = placeAfterCurrent(list, step = direction); };
    };
    Form form(zq, title);
    form.row("Najít:", pictureBox(source.field, picture, wanted).tip("Vložte hledanou hodnotu"));
    form.buttons(okButton("od začátku").icon("chevron-bar-up").tip("Hledání od začátku k souboru směrem dolů"),
                 okButton("další", goingOn(1)).icon("chevron-down").tip("Hledání od aktuální pozice dolů"),
                 okButton("zpět", goingOn(-1)).icon("chevron-up").tip("Hledání od aktuální pozice směrem nahoru"),
                 closeButton("").tip("Konec bez hledání"));
    keepTypedOnEscape(form);
    const bool asked = form.run();

    zq.hlpole = name;
    zq.hlhodnota = source.field.type == FieldType::Number ? wanted.toNumber().toString() : wanted.toString();
    if (!asked)
        return;
    zq.hledani_nasel = findMatch(zq, list, source, wanted, from, step,
                                 {zq.hledej_dle_pocatku, zq.hledani_bez_diakritiky}) != RowList::nowhere;
    if (zq.hledani_nasel || zq.vypni_hlaseni_hledani)
        return;
    if (zq.messagebox_hledani)
        warn(zq, "Nenašel jsem.", "Upozornění ...");
    else
        notice(zq, "Nenašel jsem");
}

void fmhledej(Zq& zq, RowList& list, const FindRequest& request)
{
    Station& station = zq.station;
    const RowField& source = request.source;
    const QString name = source.isDeclared() ? source.field.name : request.caption;
    const QString picture = searchPicture(source.field, request.picture);
    Value wanted = currentValue(list, source, picture), last = station.hl_hodnp;
    bool fromTop = false;

    Form form(zq, title);
    const auto newSearch = [&] {
        form.row(caption(request.caption), pictureBox(source.field, picture, wanted).named("Hledaná hodnota"));
        form.row("", check(fromTop, "Od začátku"));
    };
    if (station.hl_dalsi && station.hl_polep == name) {
        form.group("Pokračovat v hledání podle podmínky:", [&] {
            form.row(caption(request.caption), pictureBox(source.field, picture, last).readOnly(), gap(),
                     okButton("Další", [&] { wanted = last; }).icon("chevron-down"));
        });
        form.group("Začít hledání podle nové podmínky:", newSearch);
    } else {
        newSearch();
    }
    form.buttons(okButton("Hledej").icon("search"), closeButton("Zrušit"));
    keepTypedOnEscape(form);
    const bool asked = form.run();

    station.hl_polep = name;
    station.hl_hodnp = wanted;
    station.hl_dalsi = false;
    if (!asked)
        return;
    notice(zq, "Hledám podle podmínky");
    station.hl_dalsi = moveToMatch(zq, list, source, wanted, fromTop ? 0 : placeAfterCurrent(list, 1), 1);
}

} // namespace obrix::ui
