/*
 * Writes the input over the settings file of the "fuzz" domain, then opens that domain and asks
 * for a few keys. The configuration folder is moved before the first input, so the path asked for
 * here lies in the private folder.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/QV_Prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Settings live under the configuration folder: point it at the private folder.
    setenv("XDG_CONFIG_HOME", mivora_fuzz::PrivateFolder().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string file = QV_PrefsDomainFile("fuzz");
    if (file.empty())
        return 0;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    {
        // The block closes the stream, so the bytes are flushed to the file before QV_PrefsOpen
        // reads it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QV_PREFS prefs;
    QV_PrefsInit(&prefs);
    if (!QV_PrefsOpen(&prefs, "fuzz", QV_PREFS_SCOPE_USER))
        return 0;
    long n = 0;
    double d = 0;
    bool b = false;
    CQV_String s;
    // A key is asked for as every type in turn, so a stored value also meets the conversions that
    // do not fit it.
    for (const char* key : {"a", "b", "c", "key", "x"}) {
        QV_PrefsGetLong(&prefs, key, n);
        QV_PrefsGetDouble(&prefs, key, d);
        QV_PrefsGetBool(&prefs, key, b);
        QV_PrefsGetString(&prefs, key, s);
        unsigned long length = 0;
        delete[] QV_PrefsGetData(&prefs, key, length);
    }
    QV_PrefsClose(&prefs);
    return 0;
}
