#pragma once
// One open document: its pages, mat and material sizes, orientation, units, zoom,
// cutting area, title and path, and its undo manager; and the open-document list.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/records/CQV_MivoProjectInfo.h"
#include "app/records/CQV_MivoCutPathSorterSettings.h"
#include "app/document/CQV_MivoToolData.h"
#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"

class CQV_MivoPage;
class CQV_MivoDataList;
class CQV_MivoCutMaterialPreset;
class CQV_MivoObject;
class CQV_MivoObjectImage;

double Mivo_MilsToInches(int64_t mils);
int64_t Mivo_InchesToMils(double inches);

class CQV_MivoData {
public:
    std::vector<CQV_MivoPage*> m_Pages;
    CQV_MivoPage* m_pCurrentPage = nullptr;
    uint64_t m_SerialNumber = 0;
    void* m_pShapeList = nullptr;
    int32_t m_MatKind = 1;
    int64_t m_MatWidth = 12000, m_MatHeight = 12000;
    int64_t m_MaterialX = 0, m_MaterialY = 0;
    int64_t m_MaterialWidth = 12000, m_MaterialHeight = 12000;
    int32_t m_Orientation = 1;
    int32_t m_Units = 0;
    CQV_MivoToolData m_ToolData;
    int32_t m_MatTypeCode = 0;
    CQV_Path m_AutoSavePath;
    int64_t m_ParentProcessId = 0;
    CQV_MivoProjectInfo m_ProjectInfo;
    CQV_MivoCutPathSorterSettings m_CutOrderSettings;
    double m_TextInsertX = 0.0, m_TextInsertY = 0.0;
    double m_CutAreaLeft = 0.0, m_CutAreaRight = 1.0, m_CutAreaTop = 0.0, m_CutAreaBottom = 1.0;
    double m_TextStartX = 0.0, m_TextStartY = 0.0;
    double m_Zoom = 1.0;
    CQV_String m_PageNameSuffix;
    CQV_String m_Title;
    CQV_Path m_FilePath;
    CQV_MivoDataList* m_pOwner = nullptr;
    CQV_UndoManager_Mivo m_UndoManager;
    int64_t m_NextPageId = 1;
    int64_t m_NextPageNumber = 1;
    int64_t m_PageColorIndex = 0;

    explicit CQV_MivoData(CQV_MivoDataList* owner);
    ~CQV_MivoData();
    CQV_MivoData(const CQV_MivoData&) = delete;
    CQV_MivoData& operator=(const CQV_MivoData&) = delete;

    void InitDefaults();
    void Reset();
    void DeletePages();
    void SetAutoSaveName(const CQV_Path& folder);

    void SetTitle(const CQV_String& title) { m_Title = title; }
    const CQV_String& GetTitle() const { return m_Title; }
    void SetFilePath(const CQV_Path& path);
    void ResetFileName();
    void SetPageNameSuffix(const CQV_String& suffix) { m_PageNameSuffix = suffix; }

    int64_t GetPageCount() const { return static_cast<int64_t>(m_Pages.size()); }
    CQV_MivoPage* GetPage(int64_t index) const;
    int64_t GetPageIndex(const CQV_MivoPage* page) const;
    int64_t GetCurrentPageIndex() const;
    CQV_MivoPage* GetCurrentPage() const { return m_pCurrentPage; }
    void SetCurrentPage(int64_t index);
    void SetCurrentPageObject(CQV_MivoPage* page) { m_pCurrentPage = page; }
    CQV_MivoPage* FindPageById(int64_t id) const;
    void AddPage(CQV_MivoPage* page);
    bool ReplacePage(CQV_MivoPage* page, int64_t id);
    bool DeletePage(CQV_MivoPage* page, CQV_UndoAction_Mivo* action);
    bool DeletePageAt(int64_t index);
    bool MovePage(int64_t from, int64_t to);
    int64_t NextPageId(bool advance);
    uint32_t GetDefaultPageColor(bool advance);
    void GetDefaultPageName(CQV_String& name, bool advance);

    void CollectIds(std::vector<uint32_t>& ids, int flags);
    void PropagateIdToPages(uint32_t id);
    void RemapPages(void* table, void* arg);
    void UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset, const CQV_MivoCutMaterialPreset* replacement);
    // Each image file the user located again, with the images that missed it: every
    // image reloads its pixels from the file. Answers how many did.
    int64_t RelinkImages(const std::map<std::string, std::vector<CQV_MivoObjectImage*>>& located);
    bool PostLoadCheck() { return true; }
    bool RefreshState(bool) { return true; }

    void GetMatSize(double* w, double* h) const;
    void GetMatSizeInches(double* w, double* h) const { GetMatSize(w, h); }
    void GetMatHeightWidth(double* h, double* w) const { GetMatSize(w, h); }
    void GetOrientedMatSize(double* a, double* b) const;
    void GetOutputMatSize(double* a, double* b) const { GetOrientedMatSize(a, b); }
    void GetMatCenter(double* x, double* y) const;
    void GetMatSizeRaw(int64_t* w, int64_t* h) const;
    void GetMatSizeRawHW(int64_t* h, int64_t* w) const { GetMatSizeRaw(w, h); }
    bool SetMatSizeRaw(int64_t w, int64_t h);
    bool SetMatSizeRawHW(int64_t h, int64_t w) { return SetMatSizeRaw(w, h); }
    bool SetMatSize(double w, double h) { return SetMatSizeRaw(Mivo_InchesToMils(w), Mivo_InchesToMils(h)); }
    bool SetMatSizeHW(double h, double w) { return SetMatSize(w, h); }
    void GetMaterialSize(double* w, double* h) const;
    void GetOrientedMaterialSize(double* a, double* b) const;
    void GetMaterialSizeRaw(int64_t* w, int64_t* h) const;
    void GetMaterialSizeRawHW(int64_t* h, int64_t* w) const { GetMaterialSizeRaw(w, h); }
    bool SetMaterialSizeRaw(int64_t w, int64_t h);
    bool SetMaterialSizeRawHW(int64_t h, int64_t w) { return SetMaterialSizeRaw(w, h); }
    void SetOrientation(int32_t orientation, bool adjustObjects);
    void SetUnits(int32_t units) { m_Units = units; }
    void SetMatTypeCode(int32_t code) { m_MatTypeCode = code; }
    void UpdateCutArea();
    // Brings the mat (and the material on it) within the mat-size limits and the cut
    // area within the active cutter's margins; true when the mat size changed.
    bool ClampMatSize();
    void GetCutterOrigin(double* x, double* y) const;
    double GetCutAreaLeft() const { return m_CutAreaLeft; }
    double GetCutAreaRight() const { return m_CutAreaRight; }
    double GetCutAreaTop() const { return m_CutAreaTop; }
    double GetCutAreaBottom() const { return m_CutAreaBottom; }
    // The cutting area as origin and size, inches.
    double GetMatAreaX() const { return m_CutAreaLeft; }
    double GetMatAreaY() const { return m_CutAreaTop; }
    double GetMatAreaWidth() const { return m_CutAreaRight - m_CutAreaLeft; }
    double GetMatAreaHeight() const { return m_CutAreaBottom - m_CutAreaTop; }

    bool SetZoom(double z);
    void GetTextInsertPoint(double* x, double* y) const;
    void SetTextInsertPoint(double x, double y);
    void GetTextStartPoint(double* x, double* y) const;
    void SetTextStartPoint(double x, double y);
    // Where a text tool last set the insertion point (inches).
    void SetTextClickPoint(double x, double y) { SetTextStartPoint(x, y); }
    void SetTool(int32_t kind) { m_ToolData.SetTool(kind); }
};

// The page-identity services the page constructor uses.
inline void MakePageName(CQV_MivoData* document, CQV_String& name, bool advance)
{
    if (document)
        document->GetDefaultPageName(name, advance);
}
inline uint32_t NextPageColor(CQV_MivoData* document, bool advance)
{
    return document ? document->GetDefaultPageColor(advance) : 0xFFFFFFFFu;
}
inline int64_t NextPageId(CQV_MivoData* document, bool advance)
{
    return document ? document->NextPageId(advance) : 0;
}

// The chosen cutter's margins (inches) and origin corner (0 to 3), which the cut area
// and the cutter origin follow. The cutting folder installs the answer when it makes
// its cutter lists; without it, or with no cutter chosen, there are no margins and no
// origin corner.
struct QV_MIVO_CUTTER_FRAME {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    int originCorner = -1;
};
// False when no cutter is chosen.
using QV_MivoCutterFrameHook = bool (*)(QV_MIVO_CUTTER_FRAME* pFrame);
void Mivo_SetCutterFrameHook(QV_MivoCutterFrameHook hook);
QV_MivoCutterFrameHook Mivo_GetCutterFrameHook();

class CQV_MivoDataList {
public:
    CQV_MivoData* m_pCurrentDocument = nullptr;
    std::vector<CQV_MivoData*> m_Documents;
    const void* m_OwnerKey = nullptr;

    explicit CQV_MivoDataList(const void* ownerKey = nullptr) : m_OwnerKey(ownerKey) {}
    ~CQV_MivoDataList();
    CQV_MivoDataList(const CQV_MivoDataList&) = delete;
    CQV_MivoDataList& operator=(const CQV_MivoDataList&) = delete;

    bool AddDocument(CQV_MivoData* document, bool nameIt);
    void NextUntitledName(CQV_String& name) const;
    bool CloseDocument(uint64_t serialNumber);
    CQV_MivoData* SetCurrentDocument(int64_t index);
    CQV_MivoData* GetDocument(int64_t index) const;
    int64_t GetDocumentCount() const { return static_cast<int64_t>(m_Documents.size()); }
    CQV_MivoData* FindDocumentByPath(const CQV_Path& path);
    bool MoveDocument(int64_t from, int64_t to);
    void UpdateMaterialPresets(const CQV_MivoCutMaterialPreset* preset, const CQV_MivoCutMaterialPreset* replacement);
    // Each image file the user located again, with the images that missed it: every
    // image reloads its pixels from the file. Answers how many did.
    int64_t RelinkImages(const std::map<std::string, std::vector<CQV_MivoObjectImage*>>& located);
};

CQV_MivoDataList* Mivo_CreateDataList(const void* ownerKey);
CQV_MivoDataList* Mivo_FindDataList(const void* ownerKey);
bool Mivo_DeleteDataList(const void* ownerKey);
void Mivo_GetCurrentTextInsertPoint(CQV_MivoDataList* list, double* x, double* y);
void Mivo_SetCurrentTextInsertPoint(CQV_MivoDataList* list, double x, double y);
