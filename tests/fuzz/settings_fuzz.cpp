#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "tests/fuzz/FuzzInput_p.h"
#include "toolkit/core/QV_Prefs.h"
#include "toolkit/core/QV_Secrets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The settings file and the default folders go to the private folder.
    const std::string folder = mivora_fuzz::PrivateFolder();
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same names for every input: the folder is made once.
    static const std::string file = [] {
        std::string name = QV_PrefsDomainFile(kMivo_SettingsDomain);
        std::error_code ec;
        if (!name.empty())
            std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ec);
        return name;
    }();
    static const std::string secrets = QV_SecretFilePath(kMivo_SettingsDomain);
    if (file.empty())
        return 0;
    // What the last input moved into the secrets file must not reach this one.
    std::error_code ec;
    std::filesystem::remove(secrets, ec);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CQV_MivoAppSettings settings;
    Mivo_LoadSettings(&settings);
    Mivo_ReadAccountLogin(&settings);
    settings.GetSvgDpi();
    settings.GetUserGridSpacing();
    return 0;
}
