/*
 * Puts the version-5 project format behind the interface the undo code uses, so that undo records
 * are made of the same elements as project files. The calls are forwarded to one CQV_MivoVeskV5
 * object, whose settings are made in the constructor and last from call to call. Registration
 * stores the factory and the auto-save writer in two global function pointers, which has to happen
 * before undo code calls through them.
 */
#include "app/files/project/CQV_MivoUndoFormatV5.h"

#include <string>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_UndoManager_Mivo.h"
#include "app/files/project/CQV_MivoAutoSaveStore.h"
#include "app/files/project/CQV_MivoVeskV5.h"

namespace {

// An adapter with no format knowledge of its own, apart from the names of the three appearance
// elements.
class CQV_MivoUndoFormatV5 : public CQV_MivoUndoFormat {
public:
    explicit CQV_MivoUndoFormatV5(CQV_MivoData* document)
    {
        // Records are handled element by element, without LoadFrame or SaveFrame, so the document
        // that a whole-file load would put into the state is set here.
        m_pDocument = document;
        m_Vesk.m_State.m_pDocument = document;
        // Every record reads back what was there, empty texts included.
        m_Vesk.m_bKeepEmptyTexts = true;
        m_Vesk.m_bFontPaths = true;
        m_Vesk.m_bDashPhase = true;
    }
    void WritePage(CQV_MivoPage* page, CQV_XmlWriter& writer) override { m_Vesk.WritePage(page, writer); }
    bool ReadPage(CQV_MivoPage* page, const CQV_XmlElement& element) override { return m_Vesk.ReadPage(page, element); }
    void WriteObject(CQV_MivoObject* object, CQV_XmlWriter& writer) override { m_Vesk.WriteObject(object, writer); }
    CQV_MivoObject* CreateObjectForElement(const char* pName, const CQV_XmlElement& element) override
    {
        return m_Vesk.CreateObjectForElement(pName, element);
    }
    bool ReadObject(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return m_Vesk.ReadObject(object, element);
    }
    void WriteStyleAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        m_Vesk.WriteStyleAttributes(object, writer);
    }
    bool ReadStyleAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return m_Vesk.ReadStyleAttributes(object, element);
    }
    void WriteAppearanceElements(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        // The three writers run in a fixed order, but ReadAppearanceElement goes by name and does
        // not depend on it.
        m_Vesk.WritePatternFill(object, writer);
        m_Vesk.WriteGradientFill(object, writer);
        m_Vesk.WriteMaterialPreset(object, writer);
    }
    bool ReadAppearanceElement(CQV_MivoObject* object, const char* pName, const CQV_XmlElement& element) override
    {
        // A null name becomes an empty text, since building a std::string from null is undefined;
        // it then matches none of the names.
        const std::string name(pName ? pName : "");
        if (name == "pattern_fill")
            return m_Vesk.ReadPatternFill(object, element);
        if (name == "gradient_fill")
            return m_Vesk.ReadGradientFill(object, element);
        if (name == "cmpreset")
            return m_Vesk.ReadMaterialPreset(object, element);
        // An unknown element gives the same false as a failed read, so the caller cannot tell the
        // two apart.
        return false;
    }
    void WriteNameAttributes(CQV_MivoObject* object, CQV_XmlWriter& writer) override
    {
        m_Vesk.WriteNameAttributes(object, writer);
    }
    bool ReadNameAttributes(CQV_MivoObject* object, const CQV_XmlElement& element) override
    {
        return m_Vesk.ReadNameAttributes(object, element);
    }
    void WriteGlyph(CQV_MivoObject* glyph, CQV_XmlWriter& writer) override { m_Vesk.WriteGlyph(glyph, writer); }
    bool ReadGlyph(CQV_MivoObject* glyph, const CQV_XmlElement& element) override
    {
        return m_Vesk.ReadGlyph(glyph, element);
    }
    // Replaces the constructor's choice for the calls that follow, until it is set again.
    void SetKeepEmptyTexts(bool keep) override { m_Vesk.m_bKeepEmptyTexts = keep; }

private:
    CQV_MivoVeskV5 m_Vesk{-1};
};

}  // namespace

// The object is made with new and belongs to the caller.
CQV_MivoUndoFormat* Mivo_NewUndoFormatV5(CQV_MivoData* document) { return new CQV_MivoUndoFormatV5(document); }

void Mivo_RegisterUndoFormat()
{
    g_MivoNewUndoFormat = Mivo_NewUndoFormatV5;
    g_MivoUndoAutoSave = Mivo_WriteAutoSaveIndex;
}
