#pragma once
// Removes, inside each added object, sub-paths that duplicate another sub-path of the
// same object within a tolerance: tracing a thin stroke outlines both of its sides.

#include "app/operations/CQV_MivoObjectUtilsBase.h"

class CQV_MivoObjectUtilsRemoveDoubleLines : public CQV_MivoObjectUtilsBase {
public:
    double m_fTolerance = 0.0;  // document units

    bool Remove(double tolerance);
    bool RemoveFromObject(CQV_MivoObject* object);
};
