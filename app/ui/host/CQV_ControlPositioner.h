#pragma once
// Keeps the controls of a window in place when it is resized: each control is
// recorded once with its anchors and moved from there.

#include <cstdint>
#include <memory>
#include <vector>

class CQV_Control;
class CQVNS_Control_Impl;
class CQVNS_Dialog_Impl;

class CQV_ControlPositioner {
public:
    struct POSITION_ITEM {
        CQV_Control* control = nullptr;
        int64_t nLeft = 0;
        int64_t nTop = 0;
        int64_t nWidth = 1;
        int64_t nHeight = 1;
        bool bMoveX = false;
        bool bMoveY = false;
        bool bSizeX = false;
        bool bSizeY = false;
        bool bScaled = false;
        double fScaleX = 0;
        double fScaleY = 0;
        bool bOwnsControl = false;
    };

    CQV_ControlPositioner() = default;
    ~CQV_ControlPositioner();
    CQV_ControlPositioner(const CQV_ControlPositioner&) = delete;
    CQV_ControlPositioner& operator=(const CQV_ControlPositioner&) = delete;

    bool SetInitialSize(int64_t width, int64_t height);
    POSITION_ITEM* AddControl(CQV_Control* pControl, bool moveX, bool moveY, bool sizeX, bool sizeY);
    POSITION_ITEM* AddView(CQVNS_Dialog_Impl* pPanel, bool moveX, bool moveY, bool sizeX, bool sizeY);
    POSITION_ITEM* AddView(CQVNS_Control_Impl* pView, bool moveX, bool moveY, bool sizeX, bool sizeY);
    POSITION_ITEM* AddControlScaled(CQV_Control* pControl, bool moveX, bool moveY, bool sizeX, bool sizeY,
                                    double scaleX, double scaleY);
    POSITION_ITEM* AddControlScaled(CQVNS_Control_Impl* pView, bool moveX, bool moveY, bool sizeX, bool sizeY,
                                    double scaleX, double scaleY);
    // Places every control for a total change (dx, dy) since it was recorded; a
    // control its window's layout places is left to the layout.
    void OnSize(int64_t dx, int64_t dy);
    // Moves every control by the change from the reference size; the new size becomes the reference.
    void ResizeTo(int64_t width, int64_t height);

    size_t GetCount() const { return m_Items.size(); }
    const POSITION_ITEM* GetItem(size_t index) const { return index < m_Items.size() ? m_Items[index].get() : nullptr; }
    // Forgets every control (and frees the wrappers it made).
    void Clear();
    int64_t m_nWidth = 0;
    int64_t m_nHeight = 0;

private:
    POSITION_ITEM* Record(CQV_Control* pControl, bool owns, bool moveX, bool moveY, bool sizeX, bool sizeY,
                          bool scaled, double scaleX, double scaleY);
    std::vector<std::unique_ptr<POSITION_ITEM>> m_Items;
};
