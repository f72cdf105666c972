#pragma once
// The process-wide registry of the pattern-image files in use: each entry counts the
// pattern fills that use one image file, and when the last lets go the file and its
// thumbnail are deleted, but only when they lie inside the program's own image store
// (a path read from a project is never deleted). Keyed by the image's canonical path,
// so files of the same name in two folders never share an entry. Fills are copied and
// destroyed on worker threads too: every use takes the registry's lock.

#include <map>
#include <mutex>
#include <string>

#include "app/document/CQV_MivoPatternFill.h"

struct QV_PATTERN_IMAGE_SOURCE {
    CQV_Path storeFile;
    CQV_Path thumbnail;
    int uses = 0;
};

// The key of an image file in the registry.
std::string Mivo_PatternImageKey(const CQV_Path& image);
// The registry itself; hold Mivo_PatternImageLock() while looking at it.
std::map<std::string, QV_PATTERN_IMAGE_SOURCE>& Mivo_PatternImageSources();
std::mutex& Mivo_PatternImageLock();

void Mivo_RegisterPatternImage(const CQV_MivoPatternFill* fill);
void Mivo_ReleasePatternImage(const CQV_MivoPatternFill* fill);
