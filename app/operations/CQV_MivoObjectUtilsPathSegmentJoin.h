#pragma once
// Chains open sub-paths whose ends meet into longer sub-paths across the objects it
// is given (DXF imports store outlines as loose lines and arcs); and its counterpart
// for the unjoin command, which changes nothing.

#include <cstdint>
#include <vector>

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectUtilsPathSegmentJoin : public CQV_MivoObjectUtilsBase {
public:
    // Always 0; callers see a change through the document's modification counter.
    int Join();
    // One pass over the leaves; the number of joins. Leaves emptied by a join are
    // deleted and set to null in the vector.
    int64_t JoinPass(std::vector<CQV_MivoObject*>& leaves);
};

class CQV_MivoObjectUtilsPathSegmentUnjoin : public CQV_MivoObjectUtilsBase {
public:
    bool Unjoin();
};
