#pragma once
// The grid of the design page: a click places the design on the mat, designs are
// selected and dragged onto the mat, and a design holding a list of designs (a bundle)
// opens a panel with them below its row, group by group under their names.

#include <string>
#include <vector>

#include "app/library/CQV_MivoControlMyLibraryThumbnails.h"

class CQV_MivoControlMyLibraryThumbnails_MyLibrary : public CQV_MivoControlMyLibraryThumbnails {
public:
    static constexpr long kGroupHeader = 16;

    explicit CQV_MivoControlMyLibraryThumbnails_MyLibrary(CQV_MivoMyLibraryViewUI* pOwner);

    bool OnLButtonDown(long x, long y, uint64_t modifiers) override;
    bool OnLButtonUp(long x, long y, uint64_t modifiers) override;
    bool OnLButtonDblClk(long x, long y, uint64_t modifiers) override;
    // Opens the panel of the clicked bundle, places the clicked design of the open
    // panel, or closes the panel.
    void OnBundleToggle() override;
    void RenderBundleStrip() override;
    // One step of the panel's slide: 16 pixels at first, a tenth faster every step.
    void OnBundleAnimate() override;
    void LayoutBundle(bool resetScroll, bool force) override;
    long FindBundlePart(long x, long y, long* pCellX, long* pCellY) override;
    // A design of the panel goes to the mat (a copy); the grid deletes the object.
    virtual void PlaceObject(CQV_MivoObject* pObject);

    CQV_MivoFileEntry* GetBundle() const { return m_pBundle; }
    long GetBundlePanelHeight() const { return m_nBundlePanelHeight; }
    // Where the panel starts in the grid's content (below the bundle's row).
    long GetPanelTop() const;
    CQV_MivoGfxContext& GetBundleStrip() { return m_BundleStrip; }
    std::function<void(CQV_MivoObject*)> m_OnPlaceObject;

    struct Group {
        std::string name;
        long first = 0;
        long count = 0;
    };
    const std::vector<Group>& GetGroups() const { return m_Groups; }

private:
    long GroupRows(const Group& g) const;
    long PanelHeight() const;
    void StartSlide();
    void BundlePictureArrived(long index, uint64_t generation, cairo_surface_t* pPicture);
    std::vector<Group> m_Groups;
    uint64_t m_nBundleGeneration = 0;
    double m_dPanelShown = 0;
    double m_dPanelSpeed = 1.0;
};
