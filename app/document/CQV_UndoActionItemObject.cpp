// Undo items that change an object in place: transforms, attributes, layer state and
// the path the drawing tools build.

#include <cctype>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "app/document/CQV_MivoData.h"
#include "app/document/CQV_MivoObject.h"
#include "app/document/CQV_MivoObjectText.h"
#include "app/document/CQV_MivoPage.h"
#include "app/document/CQV_MivoPathList.h"
#include "app/document/CQV_MivoSubPath.h"
#include "app/document/CQV_UndoActionItem_Mivo.h"
#include "app/document/CQV_MivoGlobals.h"
#include "app/document/CQV_UndoXml_p.h"
#include "toolkit/graphics/CQV_MivoGradient.h"

int64_t Mivo_UndoPageIdOf(const CQV_MivoObject* object);

// ---------------------------------------------------------------- transforms (8)

namespace {

void SetIdentity(double* m)
{
    for (int i = 0; i < 9; ++i)
        m[i] = (i % 4 == 0) ? 1.0 : 0.0;
}

void CaptureTransforms(UNDO_TRANSFORM_NODE& node, CQV_MivoObject* object)
{
    for (int i = 0; i < 9; ++i) {
        node.m_Before[i] = object->m_SavedTransform.Get()[i];
        node.m_After[i] = object->m_Transform[i];
    }
    if (object->m_pGradient)
        for (int i = 0; i < 9; ++i) {
            node.m_GradientBefore[i] = object->m_pGradient->m_SavedMatrix[i];
            node.m_GradientAfter[i] = object->m_pGradient->m_Matrix[i];
        }
}

void WriteTransformNode(CQV_XmlWriter& writer, CQV_MivoObject* object)
{
    static const char* const kBefore[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    static const char* const kAfter[] = {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "i2"};
    static const char* const kGradBefore[] = {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"};
    static const char* const kGradAfter[] = {"ga2", "gb2", "gc2", "gd2", "ge2", "gf2", "gg2", "gh2", "gi2"};
    writer.WriteText("<transform");
    for (int i = 0; i < 9; ++i)
        UndoWriteDouble(writer, kBefore[i], object->m_SavedTransform.Get()[i]);
    for (int i = 0; i < 9; ++i)
        UndoWriteDouble(writer, kAfter[i], object->m_Transform[i]);
    if (object->m_pGradient) {
        for (int i = 0; i < 9; ++i)
            UndoWriteDouble(writer, kGradBefore[i], object->m_pGradient->m_SavedMatrix[i]);
        for (int i = 0; i < 9; ++i)
            UndoWriteDouble(writer, kGradAfter[i], object->m_pGradient->m_Matrix[i]);
    }
    writer.WriteText(" >\n");
    for (CQV_MivoObject* child : object->m_Children)
        WriteTransformNode(writer, child);
    writer.WriteText("</transform>\n");
}

// What ReadMatrix makes of a matrix written from these values.
void CopyMatrixAsRead(const double* in, double* out)
{
    bool allMinusOne = true;
    for (int i = 0; i < 9; ++i) {
        out[i] = in[i];
        allMinusOne = allMinusOne && out[i] == -1.0;
    }
    if (allMinusOne)
        SetIdentity(out);
}

// The tree WriteTransformNode writes of the object, as ReadTransformNode reads it back.
void CopyTransformNodeAsRead(CQV_MivoObject* object, UNDO_TRANSFORM_NODE& node, int depth)
{
    CopyMatrixAsRead(object->m_SavedTransform.Get(), node.m_Before);
    CopyMatrixAsRead(object->m_Transform, node.m_After);
    if (object->m_pGradient) {
        CopyMatrixAsRead(object->m_pGradient->m_SavedMatrix, node.m_GradientBefore);
        CopyMatrixAsRead(object->m_pGradient->m_Matrix, node.m_GradientAfter);
    }
    if (depth > 256)
        return;
    node.m_vChildren.reserve(object->m_Children.size());
    for (CQV_MivoObject* child : object->m_Children) {
        auto* sub = new UNDO_TRANSFORM_NODE();
        node.m_vChildren.push_back(sub);
        CopyTransformNodeAsRead(child, *sub, depth + 1);
    }
}

void ReadMatrix(const CQV_XmlElement& element, const char* const* names, double* out)
{
    bool allMinusOne = true;
    for (int i = 0; i < 9; ++i) {
        double value = out[i];
        if (UndoAttrDouble(element, names[i], value))
            out[i] = value;
        allMinusOne = allMinusOne && out[i] == -1.0;
    }
    if (allMinusOne)
        SetIdentity(out);
}

void ReadTransformNode(const CQV_XmlElement& element, UNDO_TRANSFORM_NODE& node, int depth)
{
    static const char* const kNames[4][9] = {
        {"a", "b", "c", "d", "e", "f", "g", "h", "i"},
        {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "i2"},
        {"ga", "gb", "gc", "gd", "ge", "gf", "gg", "gh", "gi"},
        {"ga2", "gb2", "gc2", "gd2", "ge2", "gf2", "gg2", "gh2", "gi2"}};
    ReadMatrix(element, kNames[0], node.m_Before);
    ReadMatrix(element, kNames[1], node.m_After);
    ReadMatrix(element, kNames[2], node.m_GradientBefore);
    ReadMatrix(element, kNames[3], node.m_GradientAfter);
    // Nesting comes from the file: bounded like any other outside tree.
    if (depth > 256)
        return;
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (UndoNameIs(child, "transform")) {
            auto* sub = new UNDO_TRANSFORM_NODE();
            node.m_vChildren.push_back(sub);
            ReadTransformNode(child, *sub, depth + 1);
        }
        return true;
    });
}

void ApplyTransformNode(const UNDO_TRANSFORM_NODE& node, CQV_MivoObject* object, bool bAfter)
{
    object->SetTransform(bAfter ? node.m_After : node.m_Before, kMivoXfStore | kMivoXfNoParentBounds);
    if (object->m_pGradient) {
        const double* m = bAfter ? node.m_GradientAfter : node.m_GradientBefore;
        for (int i = 0; i < 9; ++i)
            object->m_pGradient->m_Matrix[i] = m[i];
    }
    if (object->m_Children.size() == node.m_vChildren.size())
        for (size_t k = 0; k < node.m_vChildren.size(); ++k)
            ApplyTransformNode(*node.m_vChildren[k], object->m_Children[k], bAfter);
    object->UpdateBounds();
}

}  // namespace

UNDO_TRANSFORM_NODE::UNDO_TRANSFORM_NODE()
{
    SetIdentity(m_Before);
    SetIdentity(m_After);
    SetIdentity(m_GradientBefore);
    SetIdentity(m_GradientAfter);
}

UNDO_TRANSFORM_NODE::~UNDO_TRANSFORM_NODE()
{
    for (UNDO_TRANSFORM_NODE* child : m_vChildren)
        delete child;
}

CQV_UndoActionItem_Mivo_EditObjectTransform::CQV_UndoActionItem_Mivo_EditObjectTransform(CQV_MivoObject* object)
    : CQV_UndoActionItem_Mivo(kEditObjectTransform), m_pObject(object)
{
    if (object) {
        m_nPage = Mivo_UndoPageIdOf(object);
        m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
        CaptureTransforms(m_Root, object);
    }
}

void CQV_UndoActionItem_Mivo_EditObjectTransform::Apply(CQV_MivoData* document, bool bAfter)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    if (!object)
        return;
    ApplyTransformNode(m_Root, object, bAfter);
    object->RefreshTransform(0);
    object->UpdateEffects();
}

void CQV_UndoActionItem_Mivo_EditObjectTransform::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, false);
}

void CQV_UndoActionItem_Mivo_EditObjectTransform::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, true);
}

void CQV_UndoActionItem_Mivo_EditObjectTransform::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    if (!object)
        return;
    WriteItemStart(writer);
    UndoWriteLong(writer, "i", m_nObjectId);
    writer.WriteText(" >\n");
    WriteTransformNode(writer, object);
    writer.WriteText("</item>\n");
}

CQV_UndoActionItem_Mivo* CQV_UndoActionItem_Mivo_EditObjectTransform::CopyAsWritten(CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    if (!object)
        return nullptr;
    auto* copy = new CQV_UndoActionItem_Mivo_EditObjectTransform(nullptr);
    copy->m_nPage = m_nPage;
    copy->m_nObjectId = m_nObjectId;
    // A file holds one transform element under the item, read at depth 0.
    CopyTransformNodeAsRead(object, copy->m_Root, 0);
    return copy;
}

bool CQV_UndoActionItem_Mivo_EditObjectTransform::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat&)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nObjectId = UndoAttrLong(element, "i", -1);
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        if (UndoNameIs(child, "transform"))
            ReadTransformNode(child, m_Root, 0);
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- whole objects (7, 9)

CQV_UndoActionItem_Mivo_EditObject::CQV_UndoActionItem_Mivo_EditObject(CQV_MivoObject* object, uint32_t type,
                                                                       int32_t mode)
    : CQV_UndoActionItem_Mivo(type), m_pObject(object), m_nMode(mode)
{
    if (!object || type == kEditObject)
        return;
    m_nPage = Mivo_UndoPageIdOf(object);
    m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
    // The copy kept for undo changes nothing in the document: it must not count as a
    // change, or an edit that changes nothing would still leave an undo step.
    const uint64_t changes = Mivo_GetModifyCount(false);
    m_pClone = object->Clone(3, 0xffff);
    Mivo_ResetModifyCount();
    Mivo_AddModifyCount(changes);
}

CQV_UndoActionItem_Mivo_EditObject::~CQV_UndoActionItem_Mivo_EditObject() { DeleteObjects(); }

void CQV_UndoActionItem_Mivo_EditObject::DeleteObjects()
{
    delete m_pBefore;
    delete m_pAfter;
    delete m_pClone;
    m_pBefore = m_pAfter = m_pClone = nullptr;
}

namespace {

void ApplyAttributesTree(const CQV_MivoObject* stored, CQV_MivoObject* live)
{
    stored->CopyAttributesTo(live, 0xffff);
    for (const CQV_MivoObject* child : stored->m_Children)
        if (CQV_MivoObject* match = live->FindChildById(child->m_UniqueId, nullptr))
            ApplyAttributesTree(child, match);
}

}  // namespace

void CQV_UndoActionItem_Mivo_EditObject::Apply(CQV_MivoData* document, CQV_MivoObject* stored)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    if (!object || !stored)
        return;
    ApplyAttributesTree(stored, object);
    CQV_MivoObject* layer = object->GetLayer();
    CQV_MivoObject* refreshed = layer ? layer : object;
    refreshed->RefreshTransform(0);
    // The restored settings only take effect once the companions are built again.
    refreshed->UpdateEffects();
}

void CQV_UndoActionItem_Mivo_EditObject::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pBefore);
}

void CQV_UndoActionItem_Mivo_EditObject::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pAfter);
}

void CQV_UndoActionItem_Mivo_EditObject::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    if (!object)
        return;
    writer.WriteText("<item");
    UndoWriteLong(writer, "t", m_nType);
    if (m_nType == kEditObjectAppearance)
        UndoWriteLong(writer, "e", m_nMode);
    UndoWriteLong(writer, "pg", m_nPage);
    UndoWriteLong(writer, "i", m_nObjectId);
    writer.WriteText(" >\n<attr0>\n");
    if (m_pClone)
        format.WriteObject(m_pClone, writer);
    writer.WriteText("</attr0>\n<attr1>\n");
    format.WriteObject(object, writer);
    writer.WriteText("</attr1>\n</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditObject::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat& format)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nObjectId = UndoAttrLong(element, "i", -1);
    if (m_nType == kEditObjectAppearance)
        m_nMode = static_cast<int32_t>(UndoAttrLong(element, "e", 0));
    UndoForEachChild(element, [&](const CQV_XmlElement& side) {
        const bool before = UndoNameIs(side, "attr0");
        if (!before && !UndoNameIs(side, "attr1"))
            return true;
        CQV_MivoObject*& holder = before ? m_pBefore : m_pAfter;
        UndoForEachChild(side, [&](const CQV_XmlElement& child) {
            CQV_String name;
            child.GetName(name);
            // Every kind the project file knows, so the whole tree comes back.
            if (CQV_MivoObject* made = format.CreateObjectForElement(name.GetString(), child)) {
                delete holder;
                holder = made;
            }
            if (holder)
                format.ReadObject(holder, child);
            return true;
        });
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- attribute groups (10, 14)

CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple(
    CQV_MivoObject* object, uint64_t mode, uint32_t type)
    : CQV_UndoActionItem_Mivo(type), m_pObject(object), m_nMode(mode)
{
    if (!object)
        return;
    m_nPage = Mivo_UndoPageIdOf(object);
    m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
    m_pBefore = new CQV_MivoObject();
    object->CopyAttributesTo(m_pBefore, 0xffff);
    if (type == kEditObjectAppearanceSimple)
        m_pClone = object->Clone(3, 0xffff);
}

CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::~CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple()
{
    DeleteObjects();
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::DeleteObjects()
{
    delete m_pBefore;
    delete m_pAfter;
    delete m_pClone;
    m_pBefore = m_pAfter = m_pClone = nullptr;
}

int CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::GetGroups() const
{
    if (m_nType == kEditObjectLayerAttributes)
        return ((m_nMode & 1) ? 0x10 : 0) | ((m_nMode & 0xe) ? 0x100 : 0);
    switch (m_nMode) {
    case 1: return 0x2;
    case 2: return 0x1;
    case 7: return 0x1000;
    default: return 0;
    }
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::Apply(CQV_MivoData* document, CQV_MivoObject* stored)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    if (object && stored)
        stored->CopyAttributesTo(object, GetGroups());
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pBefore);
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pAfter);
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::WriteAttributes(const char* pName, CQV_MivoObject* object,
                                                                          CQV_XmlWriter& writer,
                                                                          CQV_MivoUndoFormat& format) const
{
    writer.WriteText("<");
    writer.WriteText(pName);
    writer.WriteText(" ");
    if (m_nType == kEditObjectLayerAttributes) {
        format.WriteNameAttributes(object, writer);
        writer.WriteText(" />\n");
        return;
    }
    format.WriteStyleAttributes(object, writer);
    writer.WriteText(" >\n");
    format.WriteAppearanceElements(object, writer);
    writer.WriteText("</");
    writer.WriteText(pName);
    writer.WriteText(">\n");
}

void CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    if (!object || !m_pBefore)
        return;
    writer.WriteText("<item");
    UndoWriteLong(writer, "t", m_nType);
    UndoWriteLong(writer, "e", static_cast<long long>(m_nMode));
    UndoWriteLong(writer, "pg", m_nPage);
    UndoWriteLong(writer, "i", m_nObjectId);
    writer.WriteText(" >\n");
    WriteAttributes("attr0", m_pBefore, writer, format);
    WriteAttributes("attr1", object, writer, format);
    writer.WriteText("</item>\n");
}

bool CQV_UndoActionItem_Mivo_EditObjectAppearanceSimple::ReadXml(const CQV_XmlElement& element,
                                                                 CQV_MivoUndoFormat& format)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nMode = static_cast<uint64_t>(UndoAttrLong(element, "e", 0));
    m_nObjectId = UndoAttrLong(element, "i", -1);
    UndoForEachChild(element, [&](const CQV_XmlElement& side) {
        const bool before = UndoNameIs(side, "attr0");
        if (!before && !UndoNameIs(side, "attr1"))
            return true;
        CQV_MivoObject*& holder = before ? m_pBefore : m_pAfter;
        if (!holder)
            holder = new CQV_MivoObject();
        if (m_nType == kEditObjectLayerAttributes) {
            format.ReadNameAttributes(holder, side);
            return true;
        }
        format.ReadStyleAttributes(holder, side);
        UndoForEachChild(side, [&](const CQV_XmlElement& child) {
            CQV_String name;
            child.GetName(name);
            format.ReadAppearanceElement(holder, name.GetString(), child);
            return true;
        });
        return true;
    });
    return true;
}

// ---------------------------------------------------------------- drawn paths (16, 17)

CQV_UndoActionItem_Mivo_DrawBezierPath::CQV_UndoActionItem_Mivo_DrawBezierPath(CQV_MivoObject* object, uint32_t type)
    : CQV_UndoActionItem_Mivo(type), m_pObject(object)
{
    if (!object)
        return;
    m_nPage = object->m_pPage ? object->m_pPage->m_PageId : -1;
    m_nObjectId = static_cast<int64_t>(object->m_UniqueId);
    if (CQV_MivoSubPath* first = object->m_PathList.GetSubPath(0))
        m_pPathBefore = first->CopyAtSavedPositions();
}

CQV_UndoActionItem_Mivo_DrawBezierPath::~CQV_UndoActionItem_Mivo_DrawBezierPath()
{
    delete m_pPathBefore;
    delete m_pPathAfter;
}

namespace {

const char* NodeTypeLetter(int type)
{
    switch (type) {
    case 0: return "p";
    case 1: return "c";
    case 2: return "s";
    case 3: return "y";
    default: return "";
    }
}

void WritePointPair(std::string& out, const CQV_MivoPoint* node)
{
    out += UndoDoubleText(node->savedX);
    out += ",";
    out += UndoDoubleText(node->savedY);
}

}  // namespace

std::string CQV_UndoActionItem_Mivo_DrawBezierPath::WritePoints(const CQV_MivoSubPath* path)
{
    std::string out;
    if (!path || path->m_Points.empty())
        return out;
    const std::vector<CQV_MivoPoint*>& nodes = path->m_Points;
    out += "M";
    out += NodeTypeLetter(nodes[0]->nodeType);
    out += ":";
    WritePointPair(out, nodes[0]);
    for (size_t k = 1; k < nodes.size();) {
        const CQV_MivoPoint* node = nodes[k];
        if (node->IsControlPoint()) {
            if (nodes.size() - k < 3)
                break;
            out += " C";
            out += NodeTypeLetter(nodes[k + 2]->nodeType);
            out += ":";
            for (size_t j = 0; j < 3; ++j) {
                if (j)
                    out += ",";
                WritePointPair(out, nodes[k + j]);
            }
            k += 3;
        } else {
            out += " L";
            out += NodeTypeLetter(node->nodeType);
            out += ":";
            WritePointPair(out, node);
            ++k;
        }
    }
    out += path->IsClosed() ? " Z;" : " ;";
    return out;
}

namespace {

// One number in any form the writer produces; ended by "," or white space (or the end).
bool ParsePointNumber(const char*& p, double& out)
{
    char* end = nullptr;
    out = std::strtod(p, &end);
    if (end == p)
        return false;
    p = end;
    return true;
}

bool ParsePoint(const char*& p, double& x, double& y)
{
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (!ParsePointNumber(p, x))
        return false;
    if (*p != ',' && !std::isspace(static_cast<unsigned char>(*p)))
        return false;
    ++p;
    if (!ParsePointNumber(p, y))
        return false;
    if (*p == ',')
        ++p;
    return true;
}

bool ParseTypeLetter(const char*& p, int& type)
{
    switch (*p) {
    case 'p': type = 0; break;
    case 'c': type = 1; break;
    case 's': type = 2; break;
    case 'y': type = 3; break;
    default: return false;
    }
    // The colon belongs to this part: it must come before the part's point.
    const char* colon = p;
    while (*colon && *colon != ':' && !std::isspace(static_cast<unsigned char>(*colon)))
        ++colon;
    if (*colon != ':')
        return false;
    p = colon + 1;
    return true;
}

CQV_MivoPoint* NewNode(int kind, int type, double x, double y)
{
    auto* node = new CQV_MivoPoint(kind, type, x, y);
    node->savedX = x;
    node->savedY = y;
    return node;
}

}  // namespace

CQV_MivoSubPath* CQV_UndoActionItem_Mivo_DrawBezierPath::ParsePoints(const char* pText)
{
    if (!pText)
        return nullptr;
    auto path = std::make_unique<CQV_MivoSubPath>();
    const char* p = pText;
    while (*p) {
        while (std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        const char command = *p;
        if (!command || command == ';')
            break;
        ++p;
        if (command == 'Z') {
            path->CloseIfEndsMeet();
            break;
        }
        if (command != 'M' && command != 'L' && command != 'C')
            continue;
        int type = 0;
        if (!ParseTypeLetter(p, type))
            return nullptr;
        if (command == 'C') {
            double xy[6];
            for (int j = 0; j < 3; ++j)
                if (!ParsePoint(p, xy[2 * j], xy[2 * j + 1]))
                    return nullptr;
            if (path->m_Points.empty())
                return nullptr;
            path->CurveToPoints(NewNode(CQV_MivoPoint::kControl, 0, xy[0], xy[1]),
                                NewNode(CQV_MivoPoint::kControl, 0, xy[2], xy[3]),
                                NewNode(CQV_MivoPoint::kAnchor, type, xy[4], xy[5]));
            continue;
        }
        double x = 0.0, y = 0.0;
        if (!ParsePoint(p, x, y))
            return nullptr;
        if (command == 'M' && !path->m_Points.empty())
            return nullptr;
        if (command == 'L' && path->m_Points.empty())
            return nullptr;
        path->AppendPoint(NewNode(CQV_MivoPoint::kAnchor, type, x, y));
    }
    return path.release();
}

CQV_MivoSubPath* CQV_UndoActionItem_Mivo_DrawBezierPath::ReadPath(const CQV_XmlElement& element)
{
    CQV_XmlAttribute points;
    if (!element.GetAttribute("pts", points))
        return nullptr;
    const std::string text = points.GetValueStdString("");
    return ParsePoints(text.c_str());
}

void CQV_UndoActionItem_Mivo_DrawBezierPath::Apply(CQV_MivoData* document, CQV_MivoSubPath*& path)
{
    CQV_MivoObject* object = FindObject(document, m_nObjectId);
    if (!object || !path)
        return;
    CQV_MivoPathList& list = object->m_PathList;
    list.Clear();
    CQV_MivoSubPath* given = path;
    path = nullptr;
    list.AddSubPath(given);
    object->RefreshTransform(0);
    document->m_ToolData.SetDrawObject(object);
    document->m_ToolData.m_bDrawObjectRemoved = true;
    if (CQV_MivoSubPath* first = list.GetSubPath(0))
        if (CQV_MivoPoint* last = first->GetLastPoint())
            list.ResumeConstruction(last, false);
}

void CQV_UndoActionItem_Mivo_DrawBezierPath::Undo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pPathBefore);
}

void CQV_UndoActionItem_Mivo_DrawBezierPath::Redo(CQV_MivoData* document, CQV_MivoUndoFormat&)
{
    Apply(document, m_pPathAfter);
}

void CQV_UndoActionItem_Mivo_DrawBezierPath::WriteXml(CQV_XmlWriter& writer, CQV_MivoUndoFormat& format)
{
    CQV_MivoObject* object = FindObject(format.m_pDocument, m_nObjectId);
    writer.WriteText("<item");
    UndoWriteLong(writer, "t", m_nType);
    UndoWriteLong(writer, "pg", m_nPage);
    UndoWriteLong(writer, "oid", m_nObjectId);
    writer.WriteText(" >\n<path0 pts=\"");
    writer.WriteEscaped(WritePoints(m_pPathBefore).c_str(), true);
    writer.WriteText("\" />\n<path1 pts=\"");
    std::unique_ptr<CQV_MivoSubPath> now;
    if (object)
        if (CQV_MivoSubPath* first = object->m_PathList.GetSubPath(0))
            now.reset(first->CopyAtSavedPositions());
    writer.WriteEscaped(WritePoints(now.get()).c_str(), true);
    writer.WriteText("\" />\n</item>\n");
}

bool CQV_UndoActionItem_Mivo_DrawBezierPath::ReadXml(const CQV_XmlElement& element, CQV_MivoUndoFormat&)
{
    m_nPage = UndoAttrLong(element, "pg", -1);
    m_nObjectId = UndoAttrLong(element, "oid", 0);
    UndoForEachChild(element, [&](const CQV_XmlElement& child) {
        const bool before = UndoNameIs(child, "path0");
        if (!before && !UndoNameIs(child, "path1"))
            return true;
        CQV_MivoSubPath*& slot = before ? m_pPathBefore : m_pPathAfter;
        delete slot;
        slot = ReadPath(child);
        if (slot)
            slot->RemoveLastSegment();
        return true;
    });
    return true;
}
