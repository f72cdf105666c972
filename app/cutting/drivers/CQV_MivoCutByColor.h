#pragma once
// The objects of a cut sorted into colour groups: one per fill (or stroke) colour, one
// for objects without colour, one per pattern fill and gradient, one for all images.
// The cut job list turns each included group into a job; the cut dialogs list,
// include and reorder the groups.

#include <cstdint>
#include <vector>

#include "toolkit/core/CQV_Point.h"
#include "toolkit/core/CQV_Color.h"

class CQV_MivoObject;

class CQV_MivoCutByColor {
public:
    // One group: what it stands for, whether it is cut, and its objects. Owns nothing
    // but the storage of its list.
    struct CUT_COLOR {
        CUT_COLOR() = default;
        // Takes out the first entry that is this object (later ones stay); false when
        // it is not in the list.
        bool RemoveObject(CQV_MivoObject* pObject);

        int32_t nKind = 0;  // 0 no colour, 1 colour, 2 pattern, 3 gradient, 4095 images
        int32_t bStroke = 0;
        CQV_Color color = CQV_Color(uint32_t(0));
        const void* pPatternKey = nullptr;
        const void* pGradientKey = nullptr;
        bool bSystem = false;
        bool bInclude = true;
        std::vector<CQV_MivoObject*> objects;  // not owned
    };

    class CUT_COLOR_GROUPS {
    public:
        CUT_COLOR_GROUPS() = default;
        CUT_COLOR_GROUPS(const CUT_COLOR_GROUPS&) = delete;
        CUT_COLOR_GROUPS& operator=(const CUT_COLOR_GROUPS&) = delete;
        virtual ~CUT_COLOR_GROUPS() { Clear(); }

        // Files one object; mode bit 0 groups by stroke.
        virtual bool AddObject(CQV_MivoObject* object, int mode);
        long GetCount() const { return static_cast<long>(m_Groups.size()); }
        long CountIncluded() const;
        void CollectIncluded(std::vector<CQV_MivoObject*>& out) const;
        void CollectAll(std::vector<CQV_MivoObject*>& out) const;
        void CopyGroups(std::vector<CUT_COLOR*>& out) const { out = m_Groups; }
        // The united bounds of the included objects, in inches (the document's helper).
        bool GetIncludedBounds(CQV_Rect<double>& out) const;
        bool MoveGroup(long from, long to);
        void DistributeKeyObjects(bool toAll);
        void RemoveKeyObjectsAfterFirst();
        void Clear();

        std::vector<CUT_COLOR*> m_Groups;  // owned
        std::vector<CQV_MivoObject*> m_KeyObjects;
        CUT_COLOR* m_pImageGroup = nullptr;

    private:
        CUT_COLOR* ColourGroup(const CQV_Color& colour, bool stroke);
        CUT_COLOR* NoColourGroup();
        CUT_COLOR* KeyGroup(int32_t kind, const void* key);
        CUT_COLOR* NewGroup(int32_t kind);
    };

    CQV_MivoCutByColor() = default;
    CQV_MivoCutByColor(const CQV_MivoCutByColor&) = delete;
    CQV_MivoCutByColor& operator=(const CQV_MivoCutByColor&) = delete;

    bool SetObjects(const std::vector<CQV_MivoObject*>& objects);
    bool SetGroupMode(bool byStroke);
    bool AddObject(CQV_MivoObject* object);
    void SetCutMode(int32_t flag) { m_nCutModeFlag = flag; }
    void Clear() { m_ColorGroups.Clear(); }

    CUT_COLOR_GROUPS m_ColorGroups;
    std::vector<CQV_MivoObject*> m_Objects;  // not owned
    int32_t m_nCutModeFlag = 0;
    bool m_bByStroke = false;
};
