#pragma once
// The "cricut_data" element of version-1 project files: the mat of a cartridge cutting
// machine and its rows of cartridge shapes and characters. The reader keeps the rows
// only while a file is read; the mat model of the cartridge editor (cursor, selection,
// hit tests) completes the record.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/files/machine/CQV_CartridgeFont.h"

class CQV_CricutObject;
class CQV_CricutObjectGroup;
class CQV_XmlNodeHandle;
class CQV_XmlWriter;

// What a hit test met: the object and its row.
struct CQV_CricutHit {
    explicit CQV_CricutHit(CQV_CricutObject* object);
    CQV_CricutObject* m_pObject = nullptr;
    CQV_CricutObject* m_pGroup = nullptr;
};

// The listener of an editor; nothing in the program sets one.
class CQV_CricutDataListener {
public:
    virtual ~CQV_CricutDataListener() = default;
};

class CQV_CricutData {
public:
    CQV_CricutData();
    ~CQV_CricutData();
    CQV_CricutData(const CQV_CricutData&) = delete;
    CQV_CricutData& operator=(const CQV_CricutData&) = delete;

    void Reset();
    // Reads the element; what cannot be read is skipped, so this never fails.
    bool ReadXml(const CQV_XmlNodeHandle& element);
    bool WriteXml(CQV_XmlWriter& writer);
    // 12 x 6, 12 x 12 and 24 x 12 inches; any other size changes nothing.
    bool SetMatSize(int64_t width, int64_t height);
    void GetMatSize(int64_t& width, int64_t& height) const;

    void GetCursor(double& x, double& y) const;
    void GetCursorPixels(int64_t& x, int64_t& y) const;
    void SetCursor(double x, double y);
    void SetCursorX(double x);
    void SetCursorY(double y);
    bool SetDefaultSize(float size);
    void SetPixelsPerInch(double ppi);
    bool SetMode(int64_t mode);
    void SetFont(const CQV_CartridgeFont* font);
    void SetListener(CQV_CricutDataListener* listener);
    void AddObject(CQV_CricutObject* object);
    bool DeleteGroup(CQV_CricutObjectGroup* group);
    void Select(CQV_CricutObject* object);
    void Deselect(CQV_CricutObject* object);
    void ClearSelection() { m_Selection.clear(); }
    void GetBounds(double& xMin, double& yMin, double& xMax, double& yMax) const;
    CQV_CricutObject* HitTestHandles(double x, double y);
    CQV_CricutObjectGroup* HitTestGroups(double x, double y);
    void Clear();
    void ClearOwnedList(int which);

    int64_t m_MatWidth = 12, m_MatHeight = 6;
    int32_t m_Reserved32 = 2;
    std::vector<CQV_CricutObject*> m_Selection;
    CQV_CricutObjectGroup* m_pCurrentGroup = nullptr;
    uint64_t m_Reserved64 = 0;
    std::vector<std::unique_ptr<CQV_CricutDataListener>> m_FirstOwned;
    CQV_CricutDataListener* m_pListener = nullptr;
    CQV_CartridgeFont m_DefaultFont;
    std::vector<CQV_CricutObjectGroup*> m_Groups;
    std::vector<std::unique_ptr<CQV_CricutDataListener>> m_SecondOwned, m_ThirdOwned;
    double m_CursorX = 0.286, m_CursorY = 0.25;
    double m_CursorXMin = 0.286, m_CursorXMax = 11.714, m_CursorYMin = 0.25, m_CursorYMax = 4.75;
    int64_t m_Mode = 1;

private:
    void DeleteGroups();
    void ClampCursor();
    void PushMatLimits() const;
};
