#pragma once
// What the side bar shows of a selection, gathered in one walk over the selected objects
// (and the children of selected groups): each common attribute answers exactly as the
// selection's GetCommon... query of the same name would, so that the sections filling
// the side bar read the objects once instead of once per attribute.

#include <cstdint>

#include "toolkit/core/CQV_Color.h"

class CQV_MivoCutMaterialPreset;
class CQV_MivoGradient;
class CQV_MivoObject;
class CQV_MivoPatternFill;
class CQV_MivoPen;
class CQV_MivoSelection;
class CQV_MivoStroke;

class CQV_MivoSelectionSummary {
public:
    // The answer of one attribute: 0 every entry agrees, 1 nothing to ask, 2 they differ;
    // value is the first entry's, unless written is false (the query leaves its argument
    // as the caller gave it). Unsure: the answer would depend on the caller's argument
    // (a group without children first), and the query is asked instead.
    template <typename T>
    struct Field {
        int answer = 1;
        bool written = false;
        bool unsure = false;
        T value{};
    };

    explicit CQV_MivoSelectionSummary(CQV_MivoSelection& selection);

    int64_t GetObjectCount() const { return m_nObjects; }
    int64_t GetCount() const { return m_nEntries; }
    CQV_MivoSelection& GetSelection() const { return m_Selection; }
    // Whether this was made of that selection as it still is (the same entries at its ends).
    bool IsFor(const CQV_MivoSelection& selection) const;

    int GetCommonStyle(int32_t& out) const;
    int GetCommonShadowType(int32_t& out) const;
    int GetCommonShadowSize(double& out) const;
    int GetCommonShadowMiter(double& out) const;
    int GetCommonCutDrawType(int32_t& out) const;
    int GetCommonFillType(int32_t& out) const;
    int GetCommonFillColor(CQV_Color& out) const;
    int GetCommonFillAlpha(double& out) const;
    int GetCommonStrokeType(int32_t& out) const;
    int GetCommonStrokeColor(CQV_Color& out) const;
    int GetCommonStrokeAlpha(double& out) const;
    int GetCommonStrokeWidth(double& out) const;
    int GetCommonStrokeCap(int32_t& out) const;
    int GetCommonStrokeJoin(int32_t& out) const;
    int GetCommonStrokeMiter(double& out) const;
    int GetCommonWeld(bool& out) const;
    int GetCommonTool(int64_t& out) const;
    int GetCommonClip(int32_t& out) const;
    int GetCommonPen(CQV_MivoPen*& out) const;
    int GetCommonGradient(CQV_MivoGradient*& out) const;
    int GetCommonPatternFill(const CQV_MivoPatternFill*& out) const;
    CQV_MivoStroke* GetCommonLineStyle() const { return m_pLineStyle; }
    int GetCommonMaterialPreset(CQV_MivoCutMaterialPreset& out) const;

    // One object's attributes as its own queries answer them (a group's from its
    // children's); the selection's are put together from its entries'.
    struct Attributes {
        Field<int32_t> style, shadowType, cutDrawType, fillType, strokeType, strokeCap, strokeJoin;
        Field<double> shadowSize, shadowMiter, fillAlpha, strokeAlpha, strokeWidth, strokeMiter;
        Field<CQV_Color> fillColor, strokeColor;
        Field<bool> weld;
        Field<int64_t> tool;
        Field<int32_t> clip;
        Field<CQV_MivoPen*> pen;
        Field<CQV_MivoGradient*> gradient;
        // The preset the object's query copies (null: none, the argument's name emptied),
        // and what that query answers.
        Field<const CQV_MivoCutMaterialPreset*> preset;
        bool presetAnswer = true;
    };

private:
    // The field's answer as the query would give it; the query itself when unsure.
    template <typename T, typename Query>
    int Answer(const Field<T>& field, T& out, const T* mixed, Query query) const;

    CQV_MivoSelection& m_Selection;
    const CQV_MivoObject* m_pFirst = nullptr;
    const CQV_MivoObject* m_pLast = nullptr;
    int64_t m_nEntries = 0;
    int64_t m_nObjects = 0;
    Attributes m_Common;
    const CQV_MivoPatternFill* m_pPattern = nullptr;
    int m_nPatternAnswer = 1;
    CQV_MivoStroke* m_pLineStyle = nullptr;
};
