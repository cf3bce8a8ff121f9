/*
 * Writes a dataset to a file in the format that the path's ending selects. Apart from XLS, which
 * is handed on whole, the writers turn each row into cell texts through a function of their own
 * format and join these with that format's separators or markup. Column names come from the given
 * heads, with the field names filling gaps. Each of these writers commits its file as the last
 * step, so an exception on the way skips the commit.
 */
#include "framework/formats/table_export.h"

#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/formats/spreadsheet_text.h"
#include "framework/formats/xls.h"
#include "framework/values/paths.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace obrix::formats {
namespace {

using CellText = std::function<QString(const Value&, const Field&)>;

// The count of names so far serves as the index into the heads. With three fields and one head,
// the last two columns take their field names; surplus heads are ignored.
QStringList namesOf(const Dataset& rows, const QStringList& heads)
{
    QStringList names;
    for (const Field& field : rows.fields())
        names << heads.value(names.size(), field.name);
    return names;
}

// The texts come in the order of the fields, which the column names, XML elements and schema also
// follow.
QStringList cellsOf(const Dataset& rows, int row, const CellText& textOf)
{
    QStringList cells;
    for (int index = 0; const Field& field : rows.fields())
        cells << textOf(rows.at(row, index++), field);
    return cells;
}

QString numberText(const Value& value, const Field& field, QChar point)
{
    const Decimal number = value.toNumber();
    // The larger count of decimals wins, so nothing is rounded away: a value with three decimals
    // in a field of two is written with three.
    return number.toString(std::max(field.decimals, number.decimals()), point);
}

QString quoted(QString text)
{
    // Inner quotes are doubled, so a separator or line break inside the text does not end the
    // cell: 5" pipe becomes "5"" pipe".
    return u'"' + text.replace("\"", "\"\"") + u'"';
}

// The formula guard has to run before the quoting. Afterwards each text would begin with a quote
// and the guard would never find a sign to act on. Numbers and other types stay unquoted.
QString delimitedCell(const Value& value, const Field& field)
{
    if (field.type == FieldType::Number)
        return numberText(value, field, u'.');
    // The guard judges the text as the file holds it: the code page writes a minus sign as "-" and "≠" as "=".
    return value.is<QString>() ? quoted(keptFromFormula(decode(encode(value.toString())))) : value.toString();
}

void writeDelimited(const QString& path, const Dataset& rows, QChar separator, const QStringList& firstLine)
{
    NewFile file(path);
    // An empty list means that the file has no heading line and starts with the first row.
    if (!firstLine.isEmpty())
        file.write(encode(firstLine.join(separator)) + "\r\n");
    for (int row = 0; row < rows.size(); ++row)
        file.write(encode(cellsOf(rows, row, delimitedCell).join(separator)) + "\r\n");
    file.commit();
}

/// Valid and different from each other, whatever the heads are.
QStringList elementNames(const QStringList& heads)
{
    QStringList names;
    for (QString stem : heads) {
        stem = stem.toLower();
        // Qt counts some characters between 0x80 and 0xBF, such as ª and ², as letters or numbers,
        // but XML does not allow them in names, so they become underscores too.
        for (QChar& character : stem)
            if (!character.isLetterOrNumber() || (character.unicode() >= 0x80 && character.unicode() < 0xC0))
                character = u'_';
        // An XML name can be neither empty nor begin with a digit: "2nd" becomes "_2nd".
        if (stem.isEmpty() || stem.front().isDigit())
            stem.prepend(u'_');
        QString name = stem;
        // The number rises until the name is unused, also against names that came from a head as
        // they are. "Cena", "cena", "CENA" give "cena", "cena_2", "cena_3".
        for (int number = 2; names.contains(name); ++number)
            name = stem + u'_' + QString::number(number);
        names << name;
    }
    return names;
}

QString xmlCell(const Value& value, const Field& field)
{
    // The forms must match the types that schemaOf() declares: a decimal point, ISO dates and the
    // words true and false. An invalid date gives an empty text, which the schema's dateOrEmpty
    // accepts.
    switch (field.type) {
    case FieldType::Number:
        return numberText(value, field, u'.');
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::DateTime:
        return value.toDateTime().toString(Qt::ISODate);
    case FieldType::Logical:
        return value.toLogical() ? "true" : "false";
    default:
        // XML 1.0 cannot hold control characters below the space other than tab, carriage return
        // and line feed, not even escaped, so they are dropped.
        return value.toString().removeIf([](QChar c) { return c < u' ' && !QStringView(u"\t\r\n").contains(c); });
    }
}

QString schemaOf(const Fields& fields, const QStringList& names)
{
    // A field type that is missing here makes at() throw, so a new type needs an entry as well as
    // a look at xmlCell().
    static const std::map<FieldType, QString> types{
        {FieldType::Text, "xsd:string"},     {FieldType::Memo, "xsd:string"},  {FieldType::Number, "xsd:decimal"},
        {FieldType::Logical, "xsd:boolean"}, {FieldType::Date, "dateOrEmpty"}, {FieldType::DateTime, "dateOrEmpty"}};
    QString elements;
    for (int index = 0; index < names.size(); ++index)
        elements +=
            QString("      <xsd:element name=\"%1\" type=\"%2\"/>\n").arg(names[index], types.at(fields[index].type));
    // The line breaks are converted last, so that those of the inserted elements are changed along
    // with the template's.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <xsd:simpleType name="dateOrEmpty">
    <xsd:union memberTypes="xsd:date xsd:dateTime">
      <xsd:simpleType><xsd:restriction base="xsd:string"><xsd:length value="0"/></xsd:restriction></xsd:simpleType>
    </xsd:union>
  </xsd:simpleType>
  <xsd:complexType name="row">
    <xsd:sequence>
%1    </xsd:sequence>
  </xsd:complexType>
  <xsd:element name="data">
    <xsd:complexType>
      <xsd:sequence><xsd:element name="row" type="row" minOccurs="0" maxOccurs="unbounded"/></xsd:sequence>
    </xsd:complexType>
  </xsd:element>
</xsd:schema>
)")
        .arg(elements)
        .replace("\n", "\r\n");
}

// The order of the tests counts: a period field is shown as a period even if its type is a number.
QString htmlCell(const Value& value, const Field& field)
{
    // A page is read by people: a period as a list shows it, not as the number that it is kept as.
    if (field.period)
        return "<td>" + value.toPeriod().toString() + "</td> ";
    if (field.type == FieldType::Number)
        return R"(<td align="right">)" + numberText(value, field, u',') + "</td> ";
    // The guard looks at the plain text, and escaping comes last, so the characters < > & and
    // quotes in the data cannot become markup.
    return "<td>" + keptFromFormulaOnPage(value.toString().trimmed()).toHtmlEscaped() + "</td> ";
}

} // namespace

void writeCsv(const QString& path, const Dataset& rows, const QStringList& heads)
{
    QStringList names = namesOf(rows, heads);
    // A head is quoted only if it holds a comma, a quote or a control character; others stay bare,
    // unlike the text cells, which are always quoted.
    for (QString& name : names)
        if (std::ranges::any_of(name, [](QChar c) { return c < u' ' || c == u',' || c == u'"'; }))
            name = quoted(name);
    writeDelimited(path, rows, u',', names);
}

void writeTabSeparated(const QString& path, const Dataset& rows)
{
    writeDelimited(path, rows, u'\t', {});
}

void writeXml(const QString& path, const Dataset& rows, const QStringList& heads, XmlSchema schema)
{
    // The names are made once and used for both the data and the schema, so the two cannot differ.
    const QStringList names = elementNames(namesOf(rows, heads));
    NewFile file(path);
    QXmlStreamWriter xml(&file.device());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("data");
    for (int row = 0; row < rows.size(); ++row) {
        xml.writeStartElement("row");
        for (int index = 0; const QString& cell : cellsOf(rows, row, xmlCell))
            xml.writeTextElement(names[index++], cell);
        xml.writeEndElement();
    }
    xml.writeEndDocument();

    // The schema is written before the commit, so if that throws, the XML is not committed. Its
    // ending follows the case of the data file's: "a.b.xml" gives "a.b.xsd", while "DATA.XML" and
    // "Data.Xml" give the ending ".XSD".
    if (const QFileInfo name(path); schema == XmlSchema::Beside)
        writeBytes(resolvePath(name.path(), name.completeBaseName() + (name.suffix() == "xml" ? ".xsd" : ".XSD")),
                   schemaOf(rows.fields(), names).toUtf8());
    file.commit();
}

void exp_htm(const QString& path, const Dataset& rows, const QString& title, const QStringList& heads)
{
    NewFile file(path);
    const auto writeLines = [&](const QStringList& lines) { file.write(lines.join("\r\n").toUtf8() + "\r\n"); };
    // The byte order mark tells a browser the encoding.
    file.write("\xEF\xBB\xBF");
    writeLines({R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">)", "<html>", "<head>",
                "<title>" + title.toHtmlEscaped() + "</title>", "</head>", " "});
    writeLines({"<body>", "<h1>" + title.toHtmlEscaped() + "</h1>", R"(<table border="1">)", " "});

    QString names;
    // Heads go through htmlCell() too, so that the heading row and the data rows share one form of
    // cell.
    for (const QString& name : namesOf(rows, heads))
        names += htmlCell(name.toUpper(), {});
    writeLines({"<tr>", names, "</tr>", " "});
    for (int row = 0; row < rows.size(); ++row)
        writeLines({"<tr>", cellsOf(rows, row, htmlCell).join(QString()), "</tr>", " "});
    writeLines({"</table>", "</body>", "</html>"});
    file.commit();
}

// Only the part after the last dot counts, in any case. An unknown ending returns false before a
// file is touched; failures while writing are not turned into false here. The title serves only
// HTML, the schema option only XML, and TXT takes no heads.
bool exportTable(const QString& path, const Dataset& rows, const ExportOptions& options)
{
    const QString ending = QFileInfo(path).suffix().toUpper();
    if (ending == "XLS")
        writeXls(path, rows, {.heads = options.heads});
    else if (ending == "CSV")
        writeCsv(path, rows, options.heads);
    else if (ending == "TXT")
        writeTabSeparated(path, rows);
    else if (ending == "XML")
        writeXml(path, rows, options.heads, options.schema);
    else if (ending == "HTM" || ending == "HTML")
        exp_htm(path, rows, options.title, options.heads);
    else
        return false;
    return true;
}

} // namespace obrix::formats
