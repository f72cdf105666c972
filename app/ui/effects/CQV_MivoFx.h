#pragma once
// The base of every curve-mapping effect. It remembers, for every leaf of the
// selection, the geometry it starts from, computes one result path list per leaf
// whenever its settings change, hands the results out as a preview group and
// finally puts them into the page in place of the sources.
//
// The dialog drives it: the constructor (defaults), SetObjects once, any number of
// Apply + NewResultGroup for previews, and on OK Apply, RefitResults, Commit.
//
// A new effect: a settings record whose setters refuse out-of-range values, its
// mapping (app/operations) reading the effect through an interface it implements or
// copies of the settings, Apply copying the settings and calling ApplyCurve, and
// GetRefusal for settings under which the mapping would divide by zero. Effects that
// put one centred group in place of the sources commit with CommitRecentred.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CQV_MivoObject;
class CQV_MivoObjectGroup;
class CQV_MivoObjectShape;
class CQV_MivoPage;
class CQV_MivoPathList;
class CQV_MivoSelection;
class CQV_MivoTranslateCurve;
class CQV_UndoAction_Mivo;

// The geometry of one source leaf.
struct FX_OBJECT_PATHS {
    // What the effect reads: the object's own geometry (not owned) or the copy.
    CQV_MivoPathList* source = nullptr;
    std::unique_ptr<CQV_MivoPathList> copy;    // flattened copy, with flag 1
    std::unique_ptr<CQV_MivoPathList> result;  // of the last Apply, or null
};

// Each effect's parameters derive from this; the settings are plain records whose
// setters answer false (and keep the value) when they refuse one.
class CQV_MivoFxSettings {
public:
    virtual ~CQV_MivoFxSettings() = default;
};

class CQV_MivoFx {
public:
    CQV_MivoFx() = default;
    CQV_MivoFx(const CQV_MivoFx&) = delete;
    CQV_MivoFx& operator=(const CQV_MivoFx&) = delete;
    virtual ~CQV_MivoFx();

    // Takes the selection's bounds (inches) and every selected object's leaves; flag 1
    // makes flattened copies of their geometry.
    virtual bool SetObjects(CQV_MivoSelection* pSelection, int flags);
    // Recomputes the results from the settings; the base keeps none.
    virtual bool Apply() { return true; }
    // Smooths every result sub-path with fitted curves.
    virtual bool RefitResults();
    // A new group (the caller's) with one shape per record, in map order.
    virtual CQV_MivoObjectGroup* NewResultGroup();
    // Puts the results into the page in place of the sources; the dialog records the
    // whole page around it, so the action is not used here.
    virtual bool Commit(CQV_UndoAction_Mivo* pAction);
    // Removes a container or text left without children, and so on upwards.
    virtual void RemoveEmptyParents(CQV_MivoObject* pObject);
    virtual void OnResultShape(CQV_MivoObjectShape*) {}
    virtual void OnCommitted(CQV_MivoPage*) {}

    // Text id of why the settings cannot be applied to this selection (a mapping
    // that would divide by zero), 0 when they can.
    virtual unsigned long GetRefusal() const { return 0; }
    // Why the last Apply made no results, in words, when the work budget refused the
    // mapping (too many points, or too much time); empty when it did not.
    const std::string& GetBudgetRefusal() const { return m_strBudgetRefusal; }

    void AddObject(CQV_MivoObject* pObject, int flags);
    void ClearResults();

    // Ordered by address, as the map of sources.
    std::map<CQV_MivoObject*, std::unique_ptr<FX_OBJECT_PATHS>> m_Objects;
    // Left, top, right, bottom of the selection in inches, taken by SetObjects.
    double m_Bounds[4] = {0, 0, 0, 0};

protected:
    // The common Apply: every record's source through the curve, within a work budget
    // from the sources' points. False, with no results, when the budget refused it.
    bool ApplyCurve(CQV_MivoTranslateCurve& curve);
    std::string m_strBudgetRefusal;
    // Why SetObjects took no geometry: the objects alone exceed the budget.
    std::string m_strSetupRefusal;
    // A new shape with a copy of the record's result and the source's ids and
    // attributes (flags 0x113).
    CQV_MivoObjectShape* NewCommitShape(CQV_MivoObject* pSource, const FX_OBJECT_PATHS& record) const;
    // Moves the group so that its centre is the centre of the bounds.
    void RecentreGroup(CQV_MivoObjectGroup* pGroup) const;
    // The commit into one new top-level group centred on the selection; the group is
    // named when a name is given.
    bool CommitRecentred(const char* pGroupName, bool bRemoveEmptyParents);
};
