#include "app/document/CQV_MivoDigiObjects.h"

#include <memory>

#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectGroup.h"
#include "app/document/CQV_MivoObjectImage.h"
#include "app/document/CQV_MivoObjectPreview.h"
#include "app/document/CQV_MivoObjectShape.h"
#include "app/geometry/Mivo_Matrix.h"
#include "app/records/CQV_MivoDigiFile.h"
#include "toolkit/core/CQV_BitReader.h"
#include "toolkit/core/CQV_BitStream.h"
#include "toolkit/graphics/CQV_Image.h"
#include "toolkit/graphics/CQV_ImagePng.h"
#include "toolkit/graphics/CQV_MivoGfxContext.h"

namespace {

// Every stored record is followed by its filler, at least 49 bytes; a record that ran
// into the filler or past the block's end claimed more than it holds.
constexpr int64_t kMinFiller = 49;

class DigiObjectCodec : public CQV_MivoDigiObjectCodec {
public:
    CQV_MivoObject* ReadObject(const uint8_t* pBlock, size_t nSize, uint32_t nObjectFlags, uint8_t nTypeCode,
                               uint32_t nStreamValue, const CQV_String& name, uint32_t nDesignId) override
    {
        CQV_BitReaderLittleEndian reader;
        if (!pBlock || nSize == 0 ||
            !reader.OpenMemory(const_cast<uint8_t*>(pBlock), static_cast<int64_t>(nSize), kQV_BitReaderBorrowed))
            return nullptr;
        std::unique_ptr<CQV_MivoObject> object;
        if (nObjectFlags & 1)
            object = std::make_unique<CQV_MivoObjectGroup>();
        else if (nTypeCode == kMivoTypeFolder)
            object = std::make_unique<CQV_MivoObjectGroupFolder>();
        else if (nTypeCode == kMivoTypeImage)
            object = std::make_unique<CQV_MivoObjectImage>();
        else
            object = std::make_unique<CQV_MivoObjectShape>();
        object->ReadBinary(reader, nStreamValue);
        if (reader.GetBytesLeft() < kMinFiller)
            return nullptr;
        if ((nObjectFlags & 1) && object->m_Children.size() == 1) {
            // A group of one stands aside for its member, which keeps what the group
            // gave it: the group's transform, visibility and lock.
            CQV_MivoObject* child = object->m_Children.front();
            object->RemoveChild(child, false, nullptr);
            std::unique_ptr<CQV_MivoObject> alone(child);
            double m[9];
            Mivo_MatrixMultiply(object->m_Transform, child->m_Transform, m);
            child->SetTransform(m, kMivoXfStore | kMivoXfNoParentBounds);
            child->m_Visible = object->m_Visible;
            child->m_Locked = object->m_Locked;
            object = std::move(alone);
        }
        object->m_Name = name;
        object->AddId(nDesignId, true);
        object->UpdateBounds();
        return object.release();
    }

    void WriteObject(CQV_MivoObject& object, uint32_t nStreamValue, std::vector<uint8_t>& block,
                     uint8_t& nTypeCode) override
    {
        CQV_BitStreamLittleEndian stream;
        object.WriteBinary(stream, nStreamValue);
        block = stream.GetBuffer(true, nullptr);
        nTypeCode = static_cast<uint8_t>(object.m_Type);
    }

    CQV_String GetName(const CQV_MivoObject& object) const override { return object.m_Name; }

    std::vector<uint8_t> MakeThumbnail(CQV_MivoObject& object) override
    {
        std::vector<uint8_t> png;
        CQV_MivoGfxContext context;
        if (!context.Create(100, 100, QV_GFX_KIND_ARGB32))
            return png;
        context.Clear(0xFFFFFFFFu);
        context.SetLineWidth(0.5);
        CQV_MivoObjectPreview preview;
        preview.m_Objects.push_back(&object);
        preview.Draw(context, CQV_Rect<long>(2, 2, 98, 98), 7);
        return Mivo_EncodeContextPng(context);
    }

    void PrepareLoaded(CQV_MivoObject& object, bool bHidePieceLayers) override
    {
        object.RefreshTransform(kMivoXfNoParentBounds);
        object.UpdateBounds();
        if (bHidePieceLayers)
            object.HideSpecialLayers();
    }

    CQV_MivoObject* NewNamedObject(const CQV_String& name) override
    {
        auto* object = new CQV_MivoObject();
        object->m_Name = name;
        return object;
    }

    void DeleteObject(CQV_MivoObject* pObject) override { delete pObject; }
};

}  // namespace

std::vector<uint8_t> Mivo_EncodeContextPng(CQV_MivoGfxContext& context)
{
    std::vector<uint8_t> png;
    std::unique_ptr<CQV_Image> image(context.CreateImage());
    if (!image)
        return png;
    size_t count = 0;
    uint8_t* bytes = QV_EncodeImagePng(*image, &count);
    if (bytes)
        png.assign(bytes, bytes + count);
    delete[] bytes;
    return png;
}

void Mivo_InstallDigiObjectCodec()
{
    static DigiObjectCodec codec;
    Mivo_SetDigiObjectCodec(&codec);
}
