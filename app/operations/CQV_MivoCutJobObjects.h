#pragma once
// The objects of a page as they leave the program when it is cut, plotted, printed,
// exported or previewed: objects marked for welding merged with the objects they
// overlap, objects crossing the sheet cut at its edges, dashed outlines as dash
// objects. Everything made here is owned here; the page's objects only carry
// companions that point at it, and Clear takes those back, so the page itself is
// never changed for good.
//
// It lives beside the object operations because the cut job list and the exporters
// below the user interface fill it as well as the mat's cut preview.

#include <vector>

class CQV_MivoObject;
class CQV_MivoPage;

class CQV_MivoCutJobObjects {
public:
    struct SETTINGS {
        double fSheetLeft = 0.0;  // inches
        double fSheetRight = 12.0;
        double fSheetTop = 0.0;
        double fSheetBottom = 12.0;
        double fSimplifyThreshold = 0.2;
        bool bSimplifyWelds = false;
        bool bWeld = true;
        bool bCrop = true;
        bool bDashOutlines = true;
        bool bSpare = false;  // not read here
    };

    // Filters of CollectPaths; 0 takes every visible output object.
    enum : unsigned {
        kSkipImages = 1,
        kSkipCutType3 = 2,
        kSkipCutType4 = 4,
        kOnlySelected = 8,
    };

    CQV_MivoCutJobObjects() = default;
    ~CQV_MivoCutJobObjects();
    CQV_MivoCutJobObjects(const CQV_MivoCutJobObjects&) = delete;
    CQV_MivoCutJobObjects& operator=(const CQV_MivoCutJobObjects&) = delete;

    // New objects go to the front of the source list; an object already listed is
    // kept once only, wherever it stood. A null page adds nothing.
    void AddPage(CQV_MivoPage* page);        // printable objects
    void AddObjects(CQV_MivoPage* page);     // drawable objects
    void AddObjectsAndImages(CQV_MivoPage* page);
    void Clear();

    void Arrange(const SETTINGS& settings);
    void CollectPaths(std::vector<CQV_MivoObject*>& out, unsigned flags) const;
    void CollectPathsAndImages(std::vector<CQV_MivoObject*>& out, unsigned flags) const;

    // ---- steps of Arrange
    void WeldOverlapping(bool simplify, double threshold);
    void CropToSheet(double left, double right, double top, double bottom);  // inches
    void AddDashOutlines();
    void RestoreWeldFlags();
    void CollectWeldCandidates(std::vector<CQV_MivoObject*>& out) const;
    void CollectCropCandidates(std::vector<CQV_MivoObject*>& out, double left, double right, double top,
                               double bottom);
    void ClearWelds();
    void ClearCrops();
    void ClearDashes();
    void ClearOwned();

    const std::vector<CQV_MivoObject*>& GetSources() const { return m_Sources; }
    const std::vector<CQV_MivoObject*>& GetOutput() const { return m_Output; }
    const std::vector<CQV_MivoObject*>& GetImages() const { return m_Images; }
    const SETTINGS& GetSettings() const { return m_Settings; }
    // The object a crop to the sheet was cut from; any other object as it is.
    CQV_MivoObject* UncroppedOf(CQV_MivoObject* object) const;

    std::vector<CQV_MivoObject*> m_Sources;       // not owned
    std::vector<CQV_MivoObject*> m_Output;        // not owned, but for the dash objects below
    std::vector<CQV_MivoObject*> m_Images;        // not owned
    std::vector<CQV_MivoObject*> m_Welds;         // owned
    std::vector<CQV_MivoObject*> m_Crops;         // owned
    std::vector<CQV_MivoObject*> m_CropSources;   // not owned: what each crop was cut from
    std::vector<CQV_MivoObject*> m_DashOutlines;  // owned
    std::vector<CQV_MivoObject*> m_OutputDashes;  // owned: dash objects handed over for the output
    std::vector<CQV_MivoObject*> m_Spare;         // owned; nothing fills it
    std::vector<CQV_MivoObject*> m_LoneWelds;     // not owned: weld flag off while arranging
    SETTINGS m_Settings;

private:
    void InsertAtFront(std::vector<CQV_MivoObject*>& list, const std::vector<CQV_MivoObject*>& fresh);
    void ResetSourceCompanions();
};
