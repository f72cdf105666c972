#pragma once
// The tags dialogs: title, artist, category, up to four keywords and a description of one
// library entry. The design-library dialog is the fullest; the mat-template and pattern
// dialogs differ in what the label shows, whether the description is stored and whether
// any kind is read-only. An SVG entry's file is rewritten on OK (only its library element)
// and the library's index row follows.

#include <cstdint>

#include "app/library/Mivo_DesignCategories.h"
#include "toolkit/ui/CQV_ControlButton.h"
#include "toolkit/ui/CQV_ControlDropList.h"
#include "toolkit/ui/CQV_ControlEditBox.h"
#include "toolkit/ui/CQV_ControlStaticText.h"
#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoFileEntry;
class CQV_MivoFileEntryDatabase;

// What a tags dialog needs of the library view that opened it.
class CQV_MivoTagsDialogView {
public:
    virtual ~CQV_MivoTagsDialogView() = default;
    // The index of the view's library, whose row of a rewritten entry is updated; null
    // when the view keeps none.
    virtual CQV_MivoFileEntryDatabase* GetTagsFileIndex() = 0;
};

class CQV_MivoMyLibraryTagsDialog : public CQV_Dialog {
public:
    static constexpr const char* kControllerClass = "IDD_MY_LIBRARY_TAGS";
    static constexpr int64_t kDialogNumber = 2173;

    CQV_MivoMyLibraryTagsDialog(CQV_MivoTagsDialogView* pView, CQV_MivoFileEntry* pEntry);
    ~CQV_MivoMyLibraryTagsDialog() override;

    bool OnInitDialog() override;
    int OnCommand(uint64_t command, int64_t* pResult) override;

    void BuildCategories();
    void LoadData();
    // Checks and stores the typed values into the entry; false (after a message) keeps
    // the dialog open.
    bool SaveData();
    void OnOK();
    long FindCategory(const CQV_String& text) const { return Mivo_FindDesignCategory(m_Categories, text); }

    QV_DESIGN_CATEGORY_LIST m_Categories;
    CQV_ControlStaticText m_Source;
    CQV_ControlEditBox m_TitleBox;
    CQV_ControlEditBox m_ArtistBox;
    CQV_ControlDropList m_CategoryList;
    CQV_ControlEditBox m_KeywordBoxes[4];
    CQV_ControlEditBox m_DescriptionBox;
    CQV_ControlButton m_OkButton;
    CQV_MivoFileEntry* m_pEntry;        // not owned
    CQV_MivoTagsDialogView* m_pView;    // not owned

protected:
    // What the three libraries' dialogs do differently.
    virtual bool BindsOkButton() const { return true; }
    virtual bool LabelShowsPath() const { return true; }
    virtual bool StoresDescription() const { return true; }
    virtual bool IsReadOnlyKind(int32_t nKind) const;

private:
    void ShowRefusal(unsigned long titleId, unsigned long textId);
};

// The mat-template and pattern dialogs: the label shows the entry's name, the description
// is shown but not stored, OK is not bound and no kind is read-only.
class CQV_MivoNamedEntryTagsDialog : public CQV_MivoMyLibraryTagsDialog {
public:
    using CQV_MivoMyLibraryTagsDialog::CQV_MivoMyLibraryTagsDialog;

protected:
    bool BindsOkButton() const override { return false; }
    bool LabelShowsPath() const override { return false; }
    bool StoresDescription() const override { return false; }
    bool IsReadOnlyKind(int32_t) const override { return false; }
};

class CQV_MivoMyCanvasTagsDialog : public CQV_MivoNamedEntryTagsDialog {
public:
    using CQV_MivoNamedEntryTagsDialog::CQV_MivoNamedEntryTagsDialog;
};

class CQV_MivoMyPatternsTagsDialog : public CQV_MivoNamedEntryTagsDialog {
public:
    using CQV_MivoNamedEntryTagsDialog::CQV_MivoNamedEntryTagsDialog;
};
