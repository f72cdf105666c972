#pragma once
// Reader of cutting-machine design archives (".wpc"): a serialized object archive,
// little-endian, whose objects are drawing elements in inches with y upward. An
// object starts with a new-class tag (0xFFFF, schema, class name) or a class index
// (0x8000 | index of a class met before); loading an element emits its geometry
// through the reader's callback table.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/graphics/CQV_Image.h"

class CQV_Path;
class CQV_FileFuntimeWpc_Reader;

// One character of a text line: its font, code, box (inches) and size.
struct QV_WPC_CHARACTER {
    std::string fontName;
    uint16_t code = 0;
    double left = 0, top = 0, right = 0, bottom = 0;
    double fontSize = 0;
};

// Bounds are two opposite corners x1, y1, x2, y2 in inches.
struct QV_WPC_CALLBACKS {
    void* pUser = nullptr;
    void (*PushGroup)(void*) = nullptr;
    void (*PopGroup)(void*) = nullptr;
    void (*BeginShape)(void*) = nullptr;
    void (*EndShape)(void*) = nullptr;
    void (*SetLine)(void*, int64_t, int64_t, int64_t) = nullptr;
    void (*SetFill)(void*, int64_t style, int64_t packed) = nullptr;
    void (*SetGradientFill)(void*, CQV_Image& picture, int64_t word) = nullptr;
    void (*MoveTo)(void*, double x, double y) = nullptr;
    void (*LineTo)(void*, double x, double y) = nullptr;
    void (*CurveTo)(void*, double x1, double y1, double x2, double y2, double x3, double y3) = nullptr;
    void (*ArcTo)(void*, double px, double py, double direction, double ignored, double x, double y) = nullptr;
    void (*AddCircle)(void*, const double* bounds) = nullptr;
    void (*AddEllipse)(void*, const double* bounds) = nullptr;
    void (*AddCrossedBox)(void*, const double* bounds) = nullptr;
    void (*AddPictureImage)(void*, CQV_Image& picture, const double* bounds) = nullptr;
    void (*AddTextLines)(void*, const std::vector<QV_WPC_CHARACTER>& characters) = nullptr;
};

class CQV_FileFuntimeWpc_ETagBase {
public:
    explicit CQV_FileFuntimeWpc_ETagBase(int64_t schema) : m_Schema(schema) {}
    CQV_FileFuntimeWpc_ETagBase(const CQV_FileFuntimeWpc_ETagBase&) = delete;
    CQV_FileFuntimeWpc_ETagBase& operator=(const CQV_FileFuntimeWpc_ETagBase&) = delete;
    virtual ~CQV_FileFuntimeWpc_ETagBase() = default;

    virtual int GetClassNumber() const { return 0; }
    virtual void AddChild(std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> child) { m_Children.push_back(std::move(child)); }
    virtual bool Load(CQV_FileFuntimeWpc_Reader&) { return false; }
    virtual bool ReadHeader(int64_t schema, CQV_FileFuntimeWpc_Reader& reader);
    virtual bool ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader);
    bool ReadFillData(CQV_FileFuntimeWpc_Reader& reader);

    int64_t m_FillDataFlag = 0;
    int64_t m_NodeCount = 0;
    int64_t m_FillKind = 0;
    int64_t m_FillWord1 = 0, m_FillWord2 = 0, m_FillWord3 = 0;
    int64_t m_FillWidth = 0, m_FillHeight = 0, m_FillBitsPerPixel = 0;
    int64_t m_FillWord4 = 0, m_FillWord5 = 0;
    std::unique_ptr<CQV_Image> m_pFillPicture;
    int64_t m_LineWord1 = 0, m_LineWord2 = 0, m_LineWord3 = 0;
    int64_t m_FillStyle = 0;
    int64_t m_FillColor = 0;
    int64_t m_Schema = 0;
    double m_Bounds[4] = {0, 0, 0, 0};
    std::vector<std::unique_ptr<CQV_FileFuntimeWpc_ETagBase>> m_Children;

protected:
    // The base body with the words before line word 1 and the trailer given.
    bool ReadBodyWith(CQV_FileFuntimeWpc_Reader& reader, int leading, int trailer);
};

#define QV_WPC_ELEMENT(name, number)                                                                       \
    class name : public CQV_FileFuntimeWpc_ETagBase {                                                      \
    public:                                                                                                \
        using CQV_FileFuntimeWpc_ETagBase::CQV_FileFuntimeWpc_ETagBase;                                    \
        int GetClassNumber() const override { return number; }                                             \
        bool Load(CQV_FileFuntimeWpc_Reader& reader) override;

QV_WPC_ELEMENT(CQV_FileFuntimeWpc_EPicture, 1)
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_EPath, 2)
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_ECircle, 3)
    bool ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader) override;
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_EEllipse, 4)
    bool ReadBody(int64_t schema, CQV_FileFuntimeWpc_Reader& reader) override;
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_EBitmap, 5)
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_CPointDrille, 6)
};
QV_WPC_ELEMENT(CQV_FileFuntimeWpc_ETextLine, 7)
    std::vector<QV_WPC_CHARACTER> m_Characters;
};
#undef QV_WPC_ELEMENT

class CQV_FileFuntimeWpc_Document {
public:
    CQV_FileFuntimeWpc_Document() = default;
    ~CQV_FileFuntimeWpc_Document() = default;
    bool Read(CQV_FileFuntimeWpc_Reader& reader);
    void Append(std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> element) { m_Elements.push_back(std::move(element)); }

    int64_t m_Word = 0;
    double m_Value1 = 0, m_Value2 = 0;
    int64_t m_Byte = 0;
    std::string m_FirstString, m_SecondString;
    std::vector<std::unique_ptr<CQV_FileFuntimeWpc_ETagBase>> m_Elements;
};

class CQV_FileFuntimeWpc_Reader {
public:
    enum : int { kOk = 0, kDamaged = 1, kCannotOpen = 2, kBadSegment = 3, kBudget = 4, kTooLarge = 5 };
    static constexpr int64_t kMaxFileBytes = int64_t(512) << 20;
    // Groups reached through class indexes nest at most this deep.
    static constexpr int kMaxDepth = 64;

    bool ReadFile(const CQV_Path& path);
    bool ReadMemory(const uint8_t* pData, size_t size);
    int GetStatus() const { return m_nStatus; }
    // Class number of an archive class index, 0 when none.
    int FindClass(int64_t index) const;
    // Files the element with its parent, or at top level without one; answers the element.
    CQV_FileFuntimeWpc_ETagBase* AddElement(std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> element,
                                            CQV_FileFuntimeWpc_ETagBase* pParent);
    // Reads one object (tag, class, element) and loads it; false when the read fails.
    // Inside a group an unknown class index is skipped (*pSkipped), and a new class may not be a group.
    bool ReadObject(CQV_FileFuntimeWpc_ETagBase* pParent, bool* pSkipped = nullptr);

    // Little-endian values; past the end of the data 0, and the rest of the data spent.
    int64_t Word();
    int64_t Half();
    int64_t Byte();
    double Double();
    std::string String8();
    std::string String16();
    void SkipWords(int n);
    int64_t BytesLeft() const { return m_Reader.GetBytesLeft(); }

    QV_WPC_CALLBACKS m_Callbacks;
    CQV_FileFuntimeWpc_Document m_Document;
    CQV_BitReaderLittleEndian m_Reader;
    int64_t m_FirstWord = 0;
    int64_t m_Schemas[8] = {};
    int m_nStatus = kOk;
    // A value was asked for past the end of the data: the record it belongs to is cut.
    bool m_bPastEnd = false;
    int64_t m_ElementCount = 0;
    std::map<int64_t, int> m_ClassMap;
    int64_t m_LastNewClassCount = 0;
    int64_t m_BitmapCount = 0;
    int m_Depth = 0;
    int64_t m_OmittedPictures = 0;
    std::function<bool()> m_Cancelled;

private:
    bool ReadOpened();
};

// The reader and its picture under the names the tag reader's side gives them.
using QV_WPC_READER = CQV_FileFuntimeWpc_Reader;
using QV_WPC_PICTURE = CQV_FileFuntimeWpc_Document;

// No texts, no objects.
void QV_WpcPicture_Init(QV_WPC_PICTURE* pPicture);
// Deletes the objects and empties the texts.
void QV_WpcPicture_Free(QV_WPC_PICTURE* pPicture);
// The picture owns the object from then on.
void QV_WpcPicture_AddTag(QV_WPC_PICTURE* pPicture, std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> object);
// The picture header and its tagged objects; false on an unknown class name or index,
// an object that does not read, or objects running past the end of the data.
bool QV_WpcReader_ReadPicture(QV_WPC_PICTURE* pPicture, QV_WPC_READER* pReader);
// Files the object (under its parent, or in the picture without one), counts it and
// gives its class an index on first sight.
CQV_FileFuntimeWpc_ETagBase* QV_WpcReader_AddObject(QV_WPC_READER* pReader,
                                                    std::unique_ptr<CQV_FileFuntimeWpc_ETagBase> object,
                                                    CQV_FileFuntimeWpc_ETagBase* pParent);
// The kind registered for a class index, 0 when none.
int QV_WpcReader_GetClassKind(const QV_WPC_READER* pReader, int64_t index);
// Reads the file whole; false, with the reader's status, when it cannot be read.
bool QV_WpcReader_Read(QV_WPC_READER* pReader, const CQV_Path& path);
