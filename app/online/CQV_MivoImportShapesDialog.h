#pragma once
// Brings drawings (SVG, SVGZ, PDF, EPS, AI) into the design library: the user adds
// files, gives each a title, a category, keywords and a description, and OK writes one
// design package per item into the library's import folder on a worker behind the
// progress window. It is the pattern import window with drawings for pictures.

#include <cstdint>

#include "app/online/CQV_MivoImportPatternsDialog.h"

class CQV_MivoImportShapesDialog : public CQV_MivoImportPatternsDialog {
public:
    static constexpr const char* kControllerClass = "IDD_IMPORT_SHAPES";
    static constexpr int64_t kDialogId = 2932;

    explicit CQV_MivoImportShapesDialog(CQV_MivoOnlineHost* pHost);

    bool OnInitDialog() override;

    // Stores the boxes into the selected items; false for an empty single title (told
    // when report is set).
    bool StoreEdits(bool report) { return ApplyFields(report); }
    // The preview and the detail boxes for the selection.
    void RefreshFields() { UpdateFields(); }
    // The list refilled with its rows selected again.
    void RefreshSelectedRows() { RefreshRows(); }
    // Asks, then removes the items of the selected rows.
    void RemoveSelected() { AskRemoveSelected(); }
    // The message for a refused item of that kind.
    void ShowKindError(int kind);
    void ShowItemError(int error) override { ShowKindError(error); }
    void RefreshHeader() override { GetData().UpdateHeader(); }
    void MarkAllForWriting() override { GetData().SetImportFlag(true); }
    bool ValidateData() override { return GetData().ValidateItems(); }

    void AddFileFilters(CQV_FileDialogSettings& settings) override;
    int NewItemCutType() const override { return CQV_MivoPublishItem::kCutCut; }
    bool GetTargetFolder(CQV_Path* pFolder) override;
    int WriteFlags() const override;
    bool RenderItemPicture(const CQV_MivoPublishItem& item, CQV_Image* pImage) override;

    // Its own progress window, which starts the writing through StartImportThread.
    CQV_MivoImportShapesProgressDialog* NewProgressDialog() override;
    void StartImportThread(CQV_MivoImportShapesProgressDialog* pWindow) override;
    // The worker: the designs' packages written into the library's import folder.
    static void ImportThreadMain(IMPORT_THREAD_PARAMS* pParams);
};
