#pragma once
// Document objects inside design packages: the object codec through which the package
// code (a folder below) builds, writes, draws and frees them.

// Installs the codec; the object code does it once at start-up.
void Mivo_InstallDigiObjectCodec();
