// An INI file of the start folder.
#include "harness.h"

#include "framework/formats/ini_file.h"

using namespace obrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString folder = fuzz::freshFolder();
    const QString path = fuzz::writeFile(folder, "OBRIX.INI", fuzz::bytesOf(data, size));
    for (const char* section : {"Obrix", "Cesty", "a"})
        for (const char* key : {"Firma", "Cesta", "a"})
            (void)formats::readIni(path, section, key);

    // A value that is set reads back, and the other values stay.
    const QString before = formats::readIni(path, "Cesty", "Data");
    try {
        formats::writeIni(path, "Obrix", "Firma", "Nová firma; s.r.o.");
    } catch (const FileError& error) {
        fuzz::refused(error);
        return 0;
    }
    fuzz::require(formats::readIni(path, "obrix", "FIRMA") == "Nová firma; s.r.o.");
    fuzz::require(formats::readIni(path, "Cesty", "Data") == before);
    return 0;
}
