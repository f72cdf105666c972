#pragma once
// Refitting of object geometry into few smooth cubic segments: the clean-up after
// polygon operations, and the simplify dialog's engine.

#include <vector>

class CQV_MivoObject;
class CQV_MivoPoint;
class CQV_MivoSubPath;
class CQV_UndoAction_Mivo;
class QV_CURVE_FITTER;

struct QV_SIMPLIFIER_PAIR {
    CQV_MivoObject* pSource = nullptr;  // not owned
    CQV_MivoObject* pCopy = nullptr;    // owned by the simplifier
};

class QV_PATH_SIMPLIFIER {
public:
    std::vector<CQV_MivoObject*> m_Sources;     // collected by the last run; not owned
    std::vector<CQV_MivoObject*> m_Copies;      // refitted copies; owned
    std::vector<QV_SIMPLIFIER_PAIR*> m_Pairs;   // owned, in collection order

    QV_PATH_SIMPLIFIER() = default;
    ~QV_PATH_SIMPLIFIER();
    QV_PATH_SIMPLIFIER(const QV_PATH_SIMPLIFIER&) = delete;
    QV_PATH_SIMPLIFIER& operator=(const QV_PATH_SIMPLIFIER&) = delete;

    // Refits every childless object under objects (path objects excepted); with the
    // replace flag (low byte) writes the refitted geometry back into the sources.
    void Run(const std::vector<CQV_MivoObject*>& objects, int replace, CQV_UndoAction_Mivo* undo, double tolerance);
    void Clear();
    void CollectObjects(CQV_MivoObject* object, std::vector<CQV_MivoObject*>& out);
};

// Refits the result of an object operation in place at 0.1 unit, as the booleans, crop
// and chop do; sub-paths under a unit across keep their outline.
void QV_RefitOperationResult(CQV_MivoObject* object);

// A new shape holding the object's effective geometry refitted through the path engine
// (flattened, resampled and fitted at the tolerance, 0.01 when not positive); null for
// a null object. The caller owns it.
CQV_MivoObject* Mivo_RefitObject(CQV_MivoObject* object, double tolerance);

// The fitter's pieces over document nodes (their x and y), as a new open sub-path owned
// by the caller; null for fewer than two points.
CQV_MivoSubPath* Mivo_FitSubPath(QV_CURVE_FITTER& fitter, const std::vector<CQV_MivoPoint*>& points, double tolerance);
