#pragma once
// The install configuration an installation may carry beside the program
// ("Installer.xml"): the partner bundle it was made for and its preferred
// units, and the presets such a bundle writes on the very first run.

#include <cstdint>

class CQV_MivoAppSettings;
class CQV_Path;

// 0 = no partner bundle; 1..6 in the order of the bundle-name table.
int32_t Mivo_GetInstallBundleCode();
// 0 inches, 1 millimetres, 2 centimetres.
int32_t Mivo_GetInstallUnitsCode();
// Back to the values before any file was read.
void Mivo_ResetInstallConfig();

// Reads the file's "mivo_install" elements in document order; false when the
// file is missing or cannot be read (the bundle code is 0 then).
bool Mivo_ReadInstallConfig(const CQV_Path& path);
// The first-run presets of the bundle: settings and the maximum mat size.
void Mivo_ApplyInstallPresets(CQV_MivoAppSettings* pSettings);
