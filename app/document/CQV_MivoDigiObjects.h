#pragma once
// Document objects inside design packages: the object codec through which the package
// code (a folder below) builds, writes, draws and frees them.

#include <cstdint>
#include <vector>

class CQV_MivoGfxContext;

// What is drawn in the context as PNG bytes; empty when it cannot be encoded.
std::vector<uint8_t> Mivo_EncodeContextPng(CQV_MivoGfxContext& context);

// Installs the codec; the program's start-up does it once (Mivo_InstallHooks).
void Mivo_InstallDigiObjectCodec();
