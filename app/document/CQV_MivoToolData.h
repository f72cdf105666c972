#pragma once
// The tool state that belongs to one document, so that it follows the document when
// the user switches documents: the current tool and the work of the drawing tools.

#include <cstdint>

#include "app/records/Mivo_HookLog.h"

class CQV_MivoObject;

// Answers whether a key (56 Shift, 58 Option, 49 Space) is held at this moment; the
// start-up installs the mat's. Unset, every key reads as up (and the log says so once).
using Mivo_LiveKeyQueryFn = bool (*)(int code);
extern Mivo_LiveKeyQueryFn g_MivoLiveKeyQuery;

class CQV_MivoToolData {
public:
    // 5, 12 and 24 name no tool.
    enum MIVO_TOOL_TYPE : int32_t {
        Arrow = 0,
        ArrowNode = 1,
        Text = 2,
        TextVert = 3,
        TextPath = 4,
        Zoom = 6,
        ZoomOut = 7,
        Hand = 8,
        Draw = 9,
        Distort = 10,
        Cut = 11,
        EyeDropper = 13,
        DrawFreehand = 14,
        SelectLasso = 15,
        DrawBrush = 16,
        Erase = 17,
        Gradient = 18,
        Ruler = 19,
        Crop = 20,
        ShapeRect = 21,
        ShapeCircle = 22,
        ShapeStar = 23,
        ShapeTriangle = 25,
        ShapeRectRounded = 26,
        ShapePolygon = 27,
        StencilBridge = 28,
        TextArch = 29,
        ShapeSpiral = 30,
    };

    virtual ~CQV_MivoToolData() = default;

    // Forgets the drawing tools' work; the tool id and the edited object stay.
    void Reset()
    {
        m_pDrawObject = nullptr;
        m_nDrawObjectId = 0;
        m_nDrawNodeCount = 0;
        m_bDrawObjectRemoved = false;
        m_pNewShape = nullptr;
    }
    // The id is kept beside the pointer so that a path deleted under the pen is
    // found missing without reading the freed object.
    void SetDrawObject(CQV_MivoObject* object);
    void SetTool(int32_t id) { m_nTool = id; }
    void SetArrowFooterFlag(int32_t flag) { m_nArrowFooterFlag = flag; }
    void SetNodeFooterFlag(int32_t flag) { m_nNodeFooterFlag = flag; }

    static bool IsShiftKeyDown() { return IsLiveKeyDown(56); }
    static bool IsOptionKeyDown() { return IsLiveKeyDown(58); }
    static bool IsSpaceKeyDown() { return IsLiveKeyDown(49); }
    static bool IsLiveKeyDown(int code)
    {
        if (!g_MivoLiveKeyQuery) {
            Mivo_HookEmpty("live keys");
            return false;
        }
        return g_MivoLiveKeyQuery(code);
    }

    int32_t m_nTool = Arrow;
    int32_t m_nArrowFooterFlag = 0;
    int32_t m_nNodeFooterFlag = 0;
    // The path the pen tool is building; the document does not own it.
    CQV_MivoObject* m_pDrawObject = nullptr;
    uint64_t m_nDrawObjectId = 0;
    CQV_MivoObject* m_pNodeEditObject = nullptr;
    int64_t m_nDrawNodeCount = 0;
    // Set when an undo step replaced or removed the pen's path: the pen reloads it.
    bool m_bDrawObjectRemoved = false;
    CQV_MivoObject* m_pNewShape = nullptr;
};
