#pragma once
// Turns picture files into pattern packages of the user's "My Patterns" folder: the
// user adds pictures, gives them titles, a category, keywords and a description, and
// OK writes one package per item on a worker behind the progress window.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Path.h"
#include "toolkit/core/CQV_String.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlImage.h"
#include "toolkit/ui/CQV_ControlListView.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"
#include "app/online/CQV_MivoPublishData.h"

class CQV_MivoImportPatternsProgressDialog;
class CQV_MivoImportShapesProgressDialog;
class CQV_FileDialogSettings;
class CQV_MivoOnlineAccount;
class CQV_MivoOnlineHost;

// The job the worker gets. It touches only the publish data, this record and the
// progress interface while the progress window runs.
struct IMPORT_THREAD_PARAMS {
    CQV_MivoPublishData* pData = nullptr;
    long nReserved = 0;
    CQV_MivoPublishProgress* pProgress = nullptr;
    CQV_Path targetFolder;
    CQV_MivoOnlineAccount* pAccount = nullptr;
    bool bStarted = false;
    int nFlags = 0;
    int nError = 0;
    // 0 every package written; 1 an item failed (nError tells why).
    int nResult = 0;
    std::vector<size_t> replaced;
};

class CQV_MivoImportPatternsDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "IDD_IMPORT_PATTERNS";
    static constexpr int64_t kDialogId = 2931;
    // The list's selected-rows query reads at most this many rows.
    static constexpr size_t kMaxSelectedRows = 512;

    explicit CQV_MivoImportPatternsDialog(CQV_MivoOnlineHost* pHost);
    ~CQV_MivoImportPatternsDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;
    int OnEditEnd(CQVNS_Control_Impl* pNew, CQVNS_Control_Impl* pOld, CQV_Control* pControl) override;

    virtual void LoadData();
    void RebuildList();
    void UpdateFields();
    void ShowSelection();
    void EnableFields(bool enable);
    // Stores the boxes into the selected items; false for an empty title of a single
    // item (after a message when report is set).
    bool ApplyFields(bool report);
    void OnSelectionChanged(CQV_ControlListView* pList);
    void OnCategoryChanged();
    void RefreshRows();
    long FindCategory(const CQV_String& text) const;

    void AddFiles();
    // Adds the files as the add-files panel would have chosen them.
    void AddPaths(const CQV_PathList& chosen);
    void AskRemoveSelected();
    void OnRemoveSelectedAnswer(uint64_t answer, const std::vector<int64_t>& rows);
    void AskRemoveAll();
    void OnRemoveAllAnswer(uint64_t answer);

    bool OnOK();
    bool CheckItems();
    virtual void ShowItemError(int error);
    bool RunImport();

    // What the shape import window does differently.
    // The package's collection header brought up to date with its items.
    virtual void RefreshHeader() { m_Data.RefreshCollection(); }
    // Every item marked to be written, and every item's check.
    virtual void MarkAllForWriting() { m_Data.SetWriteFlag(true); }
    virtual bool ValidateData() { return m_Data.Validate(); }
    // The add-files panel's filters.
    virtual void AddFileFilters(CQV_FileDialogSettings& settings);
    virtual int NewItemCutType() const { return CQV_MivoPublishItem::kCutPattern; }
    // The folder the packages go in; false when there is none.
    virtual bool GetTargetFolder(CQV_Path* pFolder);
    // The worker's flags word, with replacing on or off.
    virtual int WriteFlags() const { return CQV_MivoPublishData::kWriteIndividual | CQV_MivoPublishData::kWriteReplace; }
    // The single selected item's picture into the image, at 24 bits a pixel.
    virtual bool RenderItemPicture(const CQV_MivoPublishItem& item, CQV_Image* pImage);
    // The worker's job: writes the packages the record names.
    static void ThreadProc(IMPORT_THREAD_PARAMS* pParams);
    // The progress window of this import; it has StartImportThread run when it opens.
    virtual CQV_MivoImportShapesProgressDialog* NewProgressDialog();
    // Starts the worker on the progress window, with this dialog's job record.
    virtual void StartImportThread(CQV_MivoImportShapesProgressDialog* pWindow);

    const CQV_Path& GetTestFolderPath() const { return m_TestFolder; }
    const CQV_Path& GetPreviewPath() const { return m_PreviewPath; }
    CQV_MivoPublishData& GetData() { return m_Data; }
    IMPORT_THREAD_PARAMS& GetThreadParams() { return m_ThreadParams; }
    CQV_MivoPublishItemSelection& GetSelection() { return m_Selection; }

    std::vector<CQV_String*> m_Categories;
    CQV_ControlListView m_lvFiles;
    CQV_ControlButton m_buttonAddFiles;
    CQV_ControlButton m_buttonRemove;
    CQV_ControlButton m_buttonRemoveAll;
    CQV_ControlStaticText m_staticSource;
    CQV_ControlEditBox m_editTitle;
    CQV_ControlDropList m_dropCategory;
    CQV_ControlEditBox m_editKeywords[4];
    CQV_ControlEditBox m_editDescription;
    CQV_ControlImage m_imagePreview;

protected:
    void ShowBox(unsigned long titleId, unsigned long textId);
    void ClearPreview();
    void ShowPreview(const CQV_MivoPublishItem& item);
    // Selects the rows without hearing of it as a change made by the user.
    void SelectRowsQuietly(const std::vector<int64_t>& rows);

    CQV_MivoPublishData m_Data;
    CQV_MivoOnlineHost* m_pHost;

private:
    CQV_Path m_TestFolder;
    CQV_Path m_PreviewPath;
    CQV_Image m_WorkImage;
    CQV_MivoPublishItemSelection m_Selection;
    CQV_MivoImportShapesProgressDialog* m_pProgressDialog = nullptr;
    IMPORT_THREAD_PARAMS m_ThreadParams;
    TQV_Delegate1<CQV_ControlListView*>* m_pSelectionDelegate = nullptr;
    // Set while the dialog itself changes the list's rows or selection.
    bool m_bQuietList = false;
};
