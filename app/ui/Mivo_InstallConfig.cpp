/*
 * Turns an XML file into two file-wide codes, bundle and units, and those codes into first-run
 * settings. Mivo_ReadInstallConfig stores the codes and Mivo_ApplyInstallPresets reads them later,
 * so the file has to be read first. Presets land in two places: the settings object the caller
 * passes and the static limits of CQV_MivoMatSizeLimits, which hold for the whole program.
 */
#include "app/ui/Mivo_InstallConfig.h"

#include <string>

#include "app/ui/host/CQV_MivoAppSettings.h"
#include "app/document/CQV_MivoMatSizeLimits.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_XmlReader.h"

namespace {

int32_t g_nInstallBundleCode = 0;
int32_t g_nInstallUnitsCode = 0;

// The partner bundles, in code order (code = index + 1).
constexpr const char* kPartnerBundleNames[] = {"kestrel", "saltmarsh", "brightline", "plotwerk", "lumenfab", "cardinal"};

// The match is exact and case-sensitive. "plotwerk" at index 3 gives 4, and
// Mivo_ApplyInstallPresets switches on that number, so reordering the table would hand presets to
// other bundles.
int32_t BundleCodeOf(const std::string& name)
{
    for (int32_t i = 0; i < int32_t(std::size(kPartnerBundleNames)); ++i)
        if (name == kPartnerBundleNames[i])
            return i + 1;
    return 0;
}

// A missing attribute leaves its code alone. An unknown bundle name sets the code to 0, while an
// unknown unit name keeps the units code as it was.
void ApplyInstallElement(const CQV_XmlNodeHandle& node)
{
    CQV_XmlAttribute value;
    if (node.GetAttribute("bundle", value))
        g_nInstallBundleCode = BundleCodeOf(value.GetValueStdString());
    if (node.GetAttribute("units", value)) {
        const std::string units = value.GetValueStdString();
        if (units == "in")
            g_nInstallUnitsCode = 0;
        else if (units == "mm")
            g_nInstallUnitsCode = 1;
        else if (units == "cm")
            g_nInstallUnitsCode = 2;
    }
}

void SetMaxMatSize(int64_t width, int64_t height)
{
    CQV_MivoMatSizeLimits::s_MaxWidth = width;
    CQV_MivoMatSizeLimits::s_MaxHeight = height;
}

void ApplyCommonPresets(CQV_MivoAppSettings* pSettings)
{
    pSettings->m_nLastMatXu = 1654;
    pSettings->m_nLastMatYu = 1169;
    pSettings->m_nLastMaterialWu = 1654;
    pSettings->m_nLastMaterialHu = 1169;
    pSettings->m_nLastMatUnits = g_nInstallUnitsCode;
    // 100 millimetres in inches.
    pSettings->m_fUserGridHdistance = 3.937007874015748;
    pSettings->m_fGridPaneDistance = 3.937007874015748;
    pSettings->m_nUserGridHsubdivisions = 5;
    pSettings->m_nGridPaneSubdivisions = 5;
}

} // namespace

int32_t Mivo_GetInstallBundleCode()
{
    return g_nInstallBundleCode;
}

int32_t Mivo_GetInstallUnitsCode()
{
    return g_nInstallUnitsCode;
}

void Mivo_ResetInstallConfig()
{
    g_nInstallBundleCode = 0;
    g_nInstallUnitsCode = 0;
    SetMaxMatSize(72000, 72000);
}

bool Mivo_ReadInstallConfig(const CQV_Path& path)
{
    // Cleared before the file is looked at, so every failing return leaves no bundle. The units
    // code keeps its earlier value.
    g_nInstallBundleCode = 0;
    if (!path.FileExists())
        return false;
    CQV_XmlReader reader;
    CQV_XmlNodeHandle root;
    if (!reader.OpenFile(path) || !reader.GetRootElement(root))
        return false;
    CQV_XmlElementList children;
    root.GetChildElements(children);
    for (int64_t i = 0; i < children.GetCount(); ++i) {
        CQV_XmlNodeHandle child;
        CQV_String name;
        // Other elements are skipped; with several matches, a later attribute overrides an earlier
        // one.
        if (children.GetElement(i, child) && child.GetName(name) && std::string(name.GetString()) == "mivo_install")
            ApplyInstallElement(child);
    }
    return true;
}

void Mivo_ApplyInstallPresets(CQV_MivoAppSettings* pSettings)
{
    if (!pSettings)
        return;
    // Codes 0, 2, 3 and 5 change nothing. Code 6 leaves the mat limits as they are.
    switch (g_nInstallBundleCode) {
    case 1:
        SetMaxMatSize(72050, 590560);
        pSettings->m_nLastMatUnits = g_nInstallUnitsCode;
        pSettings->m_nSimplifyThresh = 10;
        break;
    case 4:
        SetMaxMatSize(72000, 196850);
        ApplyCommonPresets(pSettings);
        break;
    case 6:
        ApplyCommonPresets(pSettings);
        break;
    default:
        break;
    }
}
