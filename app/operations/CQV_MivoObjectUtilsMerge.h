#pragma once
// Gathers the sub-paths of several objects into one compound shape without any
// boolean arithmetic: overlapping outlines stay as they are.

#include <cstdint>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectShape;

class CQV_MivoObjectUtilsMerge : public CQV_MivoObjectUtilsBase {
public:
    // Flag 1 puts the shape where the first added object was and deletes the sources.
    CQV_MivoObjectShape* Merge(int flags);
    int64_t MergeInto(CQV_MivoObject* object, CQV_MivoObjectShape* shape);
};
