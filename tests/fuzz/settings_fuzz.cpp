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
    const std::string file = QV_PrefsDomainFile(kMivo_SettingsDomain);
    if (file.empty())
        return 0;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // What the last input moved into the secrets file must not reach this one.
    std::filesystem::remove(QV_SecretFilePath(kMivo_SettingsDomain), ec);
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
