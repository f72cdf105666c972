#pragma once
// The document model cannot link the object operations (they link it), so it calls
// the offset and boolean operations it needs through hooks; this points them here.

// Installs the shadow-outline offset, the erase tool's union and erase and the
// line-fill builder.
void Mivo_InstallGeometryHooks();
