#pragma once
// The dash styles imported shapes take from the stroke style list shared by every document.

#include <vector>

class CQV_MivoStroke;

// The style of the dash lengths (at most 32, an even count), added to the shared
// list when no equal one is there; null when the list cannot be had. The phase
// is how far into the pattern each sub-path starts (a dash offset).
CQV_MivoStroke* QV_FindOrAddImportStroke(const std::vector<double>& lengths, double phase = 0.0);

class CQV_MivoStrokeList;

// One import's hold on the shared list: a list that this import had to make (there was
// none, as when no main window is up) has no other owner and goes when the import
// ends. The styles its shapes took stay alive, as those of any list that goes do.
class QV_ImportStrokeScope {
public:
    QV_ImportStrokeScope();
    ~QV_ImportStrokeScope();
    QV_ImportStrokeScope(const QV_ImportStrokeScope&) = delete;
    QV_ImportStrokeScope& operator=(const QV_ImportStrokeScope&) = delete;

private:
    friend CQV_MivoStroke* QV_FindOrAddImportStroke(const std::vector<double>& lengths, double phase);
    QV_ImportStrokeScope* m_pOuter;
    CQV_MivoStrokeList* m_pMade = nullptr;
};
