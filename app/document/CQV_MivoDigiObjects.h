#pragma once
// Document objects inside design packages: the object codec through which the package
// code (a folder below) builds, writes, draws and frees them.

// Installs the codec; the program's start-up does it once (Mivo_InstallHooks).
void Mivo_InstallDigiObjectCodec();
