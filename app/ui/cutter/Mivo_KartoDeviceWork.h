#pragma once
// Device work of the cutter windows (head moves, mat loading) run on a worker while
// a progress window keeps the events coming; one task at a time per process.

#include <cstdint>
#include <functional>

class CQV_MivoData;
class CQV_MivoDevice;
class CQV_MivoProgress;

// Runs work on the driver (head moves, mat operations) on a worker behind a progress
// window saying the task (a text id); its Cancel is the driver's cancel flag, which
// the driver's waits look at. One task at a time: a second is refused in words. The
// window's run keeps the event loop turning; this returns once the worker is done
// with the driver. False after a cancel, which has been told in words.
bool Mivo_RunKartoDeviceWork(CQV_MivoDevice* pDevice, unsigned long taskTextId, void* pOwner,
                             std::function<void(CQV_MivoProgress*)> work);
// True while device work of a cut window holds the driver: one at a time, and no
// cut starts meanwhile.
bool Mivo_IsDeviceWorkRunning();
// Opens the driver for control and runs a mat operation (0 load, 1 unload, 2 toggle)
// that way; false when there is no driver or the user cancelled.
bool Mivo_RunKartoMatWork(CQV_MivoDevice* pDevice, CQV_MivoData* pData, int32_t operation, void* pOwner);
