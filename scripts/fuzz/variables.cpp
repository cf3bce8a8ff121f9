// A saved set of variables, as a person may edit it.
#include "harness.h"

#include "framework/formats/variable_set.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    formats::SavedValues values;
    try {
        values = formats::parseVariables(text, "ulozene.txt");
    } catch (const FileError& error) {
        fuzz::refused(error);
        return 0;
    }
    // What was read is written so that it reads back the same.
    fuzz::require(formats::parseVariables(formats::variablesText(values), "znovu.txt") == values);

    QString name;
    Decimal number;
    std::optional<QDate> day;
    bool flag = false;
    try {
        formats::restoreVariablesFromText(text, "ulozene.txt",
                                          {{"nazev", name}, {"pocet", number}, {"datum", day}, {"ano", flag}});
    } catch (const FileError& error) {
        fuzz::refused(error);
    }
    return 0;
}
