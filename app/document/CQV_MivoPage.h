#pragma once
// One page (one mat layout) of a document: its object tree, selection, name and
// colour, registration-mark area and display switches, and the operations that add,
// delete, select and arrange its layers.

#include <cstdint>
#include <vector>

#include "app/document/CQV_MivoIdIndex.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoSelection.h"
#include "app/document/CQV_MivoSnapGuides.h"
#include "app/document/CQV_MivoTilingData.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoData;
class CQV_MivoGuidelineList;
class CQV_MivoObjectCanvas;
class CQV_MivoFontList;
class CQV_MivoCutMaterialPreset;
class CQV_UndoAction_Mivo;
class CQV_MivoSubPath;

// The boolean operations of the geometry code, installed by it: the union of the
// objects (the one with the highest order number in front), and the erase of the
// front object's area from every object behind it. Unset, the erase tool does nothing.
using Mivo_BoolUnionFn = bool (*)(const std::vector<CQV_MivoObject*>& objects, unsigned flags);
using Mivo_BoolEraseFn = void (*)(const std::vector<CQV_MivoObject*>& objects, unsigned flags);
extern Mivo_BoolUnionFn g_MivoBoolUnion;
extern Mivo_BoolEraseFn g_MivoBoolEraseWithFront;

class CQV_MivoPage {
public:
    CQV_String m_Name;
    CQV_Color m_Color;
    CQV_MivoGuidelineList* m_pGuides = nullptr;
    CQV_MivoSelection m_Selection;
    CQV_MivoObjectCanvas* m_pCanvas = nullptr;  // owned
    CQV_MivoObjectRoot* m_pRoot = nullptr;
    int32_t m_RegMarkMode = 0;
    double m_RegMarkCorners[8] = {};
    double m_RegMarkRect[4] = {};  // left, right, top, bottom
    int64_t m_LayerColorIndex = 0;
    CQV_MivoTilingData m_Tiles;
    int64_t m_PageId = 0;
    CQV_MivoData* m_pDocument = nullptr;
    bool m_ShowCanvas = false;
    bool m_ShowGuides = true;
    CQV_MivoObject* m_pWorkspaceData = nullptr;
    mutable CQV_MivoIdIndex m_IdIndex;
    // Rebuilt when a drag on the mat starts; the mat snaps moving edges to these.
    SNAP_GUIDES m_SnapGuides;

    explicit CQV_MivoPage(CQV_MivoData* document);
    ~CQV_MivoPage();
    CQV_MivoPage(const CQV_MivoPage&) = delete;
    CQV_MivoPage& operator=(const CQV_MivoPage&) = delete;

    void ResetRoot();
    void SetName(const CQV_String& name);
    void SetColor(const CQV_Color& colour);
    int64_t GetPageIndex() const;
    CQV_MivoGuidelineList* GetGuides() const { return m_pGuides; }
    void SetShowGuides(bool show) { m_ShowGuides = show; }
    void SetShowCanvas(bool show) { m_ShowCanvas = show; }
    // Takes the canvas object; the previous one is deleted.
    void SetCanvas(CQV_MivoObjectCanvas* canvas);
    void SetRegMarkMode(int32_t mode) { m_RegMarkMode = mode; }
    void SetRegMarkRect(double left, double top, double right, double bottom);
    void GetRegMarkBounds(CQV_Rect<double>& out) const;
    bool IsEmpty() const { return !m_pRoot || m_pRoot->m_Children.empty(); }
    bool KeepOnReplace() const { return false; }
    CQV_Color NextLayerColor();

    // ---- tree-wide services
    void NumberObjects();
    void CollectIds(std::vector<uint32_t>& ids);
    void CollectDrawable(std::vector<CQV_MivoObject*>& out);
    void CollectPrintable(std::vector<CQV_MivoObject*>& out);
    void CollectVisibleImages(std::vector<CQV_MivoObject*>& out);
    void PropagateId(uint32_t id);
    void RemapChildren(void* table, void* arg);
    void RefreshRootTransform();
    void UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset, const CQV_MivoCutMaterialPreset* replacement);
    void SetAllVisible(bool visible, int arg);
    void SetAllLocked(bool locked, int arg);
    void ToggleAllVisible();
    void ToggleAllLocked();
    CQV_MivoObject* FindObjectById(uint64_t id) const;
    // Lets the id lookup know of an object just put on the page.
    void NoteObjectInserted(CQV_MivoObject* object) { m_IdIndex.NoteInserted(m_pRoot, object); }
    bool CopyLayersFrom(const CQV_MivoPage* other);

    // ---- adding and deleting layers
    int AddObject(CQV_MivoObject* object, int flags, CQV_UndoAction_Mivo* action);
    bool InsertBelowObject(CQV_MivoObject* object, CQV_MivoObject* reference, int flags);
    bool DeleteLayer(CQV_MivoObject* object, CQV_MivoFontList* fonts, CQV_UndoAction_Mivo* action);
    bool DeleteSelectedLayers(CQV_MivoFontList* fonts, CQV_UndoAction_Mivo* action);
    void DeleteAllLayers(CQV_MivoFontList* fonts);
    int64_t DeleteEmptyObjects(int flags, CQV_UndoAction_Mivo* action);
    // Every object without children of a kind in the mask (1 group, 2 layer folder,
    // 4 text) deleted with a delete item each; whether any was.
    bool RemoveEmptyObjects(int mask, CQV_UndoAction_Mivo* action) { return DeleteEmptyObjects(mask, action) > 0; }
    bool DuplicateObjects(const std::vector<CQV_MivoObject*>* list, CQV_MivoObject* object,
                          CQV_UndoAction_Mivo* action);

    // ---- selection
    void ClearSelection() { m_Selection.Clear(); }
    void SelectAll(bool flag);
    CQV_MivoObject* GetSelectedText() const { return m_Selection.GetSingleText(); }
    // The text being edited: the single selected text, or a selected text on a path's text.
    CQV_MivoObject* GetSelectedObject() const { return GetSelectedText(); }
    CQV_MivoObject* FindObjectNear(double x, double y, double tx, double ty);
    // The topmost visible, unlocked object of the layers (groups as a whole) whose bounds,
    // grown by the tolerance (units), hold the point (inches); with flag 4 its geometry
    // must be hit too (flag 32: hit mode 2). Null when none.
    CQV_MivoObject* FindObjectAt(int flags, double x, double y, double tolerance);
    // The topmost visible, unlocked top-level object of the layers whose bounds, grown by
    // the margin (units), hold the point (inches); it is added to the selection (the
    // page's own when null), which is emptied first when asked. Null when none.
    CQV_MivoObject* HitTestLayers(CQV_MivoSelection* selection, bool clear, double x, double y, double margin);
    int64_t SelectInRect(double x, double y, double w, double h);
    CQV_MivoObject* SelectAt(CQV_MivoSelection* selection, bool clear, int flags, double x, double y, double tx,
                             double ty);
    int64_t SelectCrossingLine(CQV_MivoSelection* selection, int flags, double x1, double y1, double x2, double y2);
    int64_t SelectByPath(const CQV_MivoSubPath* subPath, CQV_MivoSelection* selection, int flags);
    int64_t SelectByRect(CQV_MivoSelection* selection, int flags, double x, double y, double w, double h);
    bool GroupSelection();
    // The same, recorded in the action as the group and the places its objects left
    // (when CQV_UndoActionItem_Mivo_Group can record them; the caller checks).
    bool GroupSelection(CQV_UndoAction_Mivo* action);
    bool MoveSelectionInto(CQV_MivoObject* target, CQV_MivoObject* anchor);
    bool BringSelectionToFront();
    bool BringSelectionForward();
    bool SendSelectionBackward();
    bool SendSelectionToBack();
    void UngroupSelection();
    // Whether every group of the selection can be taken apart by records (no text):
    // UngroupSelection with an action then records each one.
    bool CanUngroupSelectionByRecords() const;
    // The same with an undo item recorded in the action for each group taken apart, and
    // one for the matrices each layer's refresh handed down; answers how many groups.
    int64_t UngroupSelection(CQV_UndoAction_Mivo* action);
    bool DeleteTextGlyph(bool backward, CQV_UndoAction_Mivo* action);
    void OnObjectsChanged() {}
    void SetWorkspaceData(CQV_MivoObject* object);
    void OnWorkspaceDataReleased() {}
    void TileWalkHook(CQV_MivoObject*) {}
    int RunConfirmedLayerCommand() { return 0; }

    // ---- erase tool
    bool MergeWithTouchedObject(CQV_MivoObject* shape);
    int64_t EraseWithShape(CQV_MivoObject* shape, bool mode, CQV_UndoAction_Mivo* action);

private:
    // DeleteEmptyObjects, passing over the layers flagged in skipLayers (one flag per
    // child of the root): the caller knows them to be leaves it need not delete.
    int64_t DeleteEmptyObjectsSkipping(int flags, CQV_UndoAction_Mivo* action, const std::vector<uint8_t>* skipLayers);
};
