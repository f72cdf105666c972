#pragma once
// The rhinestone companion: one circle per stone, set along the outline of its source
// or in rows inside it, with a picture of the chosen stone drawn on every circle. The
// same class is a single stand-alone stone read from a project.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/document/CQV_MivoEffectSettings.h"
#include "app/document/CQV_MivoObjectShape.h"

class CQV_MivoObjectRhinestone : public CQV_MivoObjectShape {
public:
    std::vector<CQV_Rect<double>> m_Stones;       // left, top, right, bottom in 1/96 inch
    std::vector<CQV_Rect<double>> m_TrialStones;  // used while adjusting the spacing
    double m_Pitch = 0.0;
    CQV_MivoRhinestoneSettings m_Settings;
    double m_TemplateOffsetX = 0.0, m_TemplateOffsetY = 0.0;  // inches
    CQV_MivoObject* m_pWork = nullptr;      // owned: the flattened outline of the source
    CQV_MivoObject* m_pTemplate = nullptr;  // owned: the recoloured stone picture
    CQV_MivoObject* m_pSource = nullptr;

    CQV_MivoObjectRhinestone();
    ~CQV_MivoObjectRhinestone() override;

    CQV_MivoObject* NewInstance() const override { return new CQV_MivoObjectRhinestone(); }
    CQV_MivoObject* Clone(int flags, int attrFlags) override;
    int Draw(CQV_MivoGfxContext& context, uint64_t flags, const CQV_Color* fill, const CQV_Color* stroke) override;
    void DrawForPrint(CQV_MivoGfxContext&, uint64_t) override {}
    // The stand-alone stone: one stone at the object's position.
    bool SetRhinestone(const CQV_MivoRhinestoneSettings* settings, bool build) override;
    const CQV_MivoRhinestoneSettings* GetRhinestone() const override { return &m_Settings; }
    void UpdateRhinestone() override;

    bool BuildFrom(CQV_MivoObject* source, const CQV_MivoRhinestoneSettings* settings);
    int64_t GetStoneCount() const { return static_cast<int64_t>(m_Stones.size()); }

private:
    // Stones by grid cell of one pitch, so a candidate is compared only with the stones
    // of its own and the eight neighbouring cells.
    struct CellHash {
        size_t operator()(const std::pair<int64_t, int64_t>& c) const
        {
            return std::hash<int64_t>()(c.first * 1000003 + c.second);
        }
    };
    using StoneCells = std::unordered_map<std::pair<int64_t, int64_t>, std::vector<size_t>, CellHash>;
    StoneCells m_MainCells, m_TrialCells;
    // The stone lists of the 3 x 3 cells around the cell looked at last: the candidates
    // along a contour step a tenth of a unit at a time, so most fall in the same cell.
    // Map elements keep their place when others are added; a copy starts empty.
    struct NearCells {
        bool valid = false;
        std::pair<int64_t, int64_t> centre {0, 0};
        int count = 0;
        const std::vector<size_t>* lists[9] = {};
        NearCells() = default;
        NearCells(const NearCells&) {}
        NearCells& operator=(const NearCells&)
        {
            valid = false;
            return *this;
        }
    };
    mutable NearCells m_MainNear, m_TrialNear;
    // Placement attempts left before the layout gives up: a hostile outline can make every
    // attempt fail while the estimate stays small.
    int64_t m_nAttemptsLeft = 0;
    int64_t m_nAdjustAttemptsLeft = 0;

    void ClearStones(std::vector<CQV_Rect<double>>& list);
    bool Crowds(const std::vector<CQV_Rect<double>>& list, double x, double y) const;
    bool TryAddStone(std::vector<CQV_Rect<double>>& list, bool checkMain, double x, double y);
    void PlaceStones();
    void PlaceAlongContour(const CQV_MivoSubPath* contour);
    double WalkContour(const CQV_MivoSubPath* contour, std::vector<CQV_Rect<double>>& list, bool checkMain,
                       double adjust);
    double AutoAdjust(const CQV_MivoSubPath* contour);
    void PlaceFill();
    void BuildStoneGeometry();
};
