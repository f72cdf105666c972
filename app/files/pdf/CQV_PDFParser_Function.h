#pragma once
// PDF functions as shadings use them: exponential and stitching functions are
// evaluated; sampled functions pass their inputs through; calculator
// functions give nothing.

#include <cstdint>
#include <memory>
#include <vector>

namespace PoDoFo {
class PdfObject;
} // namespace PoDoFo

class CQV_PDFParser_Function {
public:
    virtual ~CQV_PDFParser_Function() = default;
    virtual int GetType() const = 0;
    virtual void Evaluate(const std::vector<double>& in, std::vector<double>& out) const = 0;
    // Reads the Domain and Range; the kinds add their own entries.
    virtual bool Load(PoDoFo::PdfObject* pDict, int nDepth);

    // A new function from its dictionary, or null when it cannot be read.
    // Functions nested deeper than a small limit are refused.
    static std::unique_ptr<CQV_PDFParser_Function> Create(PoDoFo::PdfObject* pDict, int nDepth = 0);

    int32_t m_nInputs = 0;  // Domain pairs
    int32_t m_nOutputs = 0; // Range pairs
    std::vector<double> m_Domain; // min, max pairs
    std::vector<double> m_Range;
    bool m_bHasRange = false;

protected:
    double ClampToDomain(double x) const;
};

// Passes its inputs through: 32 inputs and outputs, each domain (0, 1). The
// factory never makes one; it stands in where a function is needed but none given.
class CQV_PDFParser_FunctionIdentity : public CQV_PDFParser_Function {
public:
    CQV_PDFParser_FunctionIdentity();
    int GetType() const override { return -1; }
    void Evaluate(const std::vector<double>& in, std::vector<double>& out) const override { out = in; }
};

class CQV_PDFParser_FunctionSampled : public CQV_PDFParser_Function {
public:
    int GetType() const override { return 0; }
    void Evaluate(const std::vector<double>& in, std::vector<double>& out) const override { out = in; }
};

class CQV_PDFParser_FunctionExponential : public CQV_PDFParser_Function {
public:
    int GetType() const override { return 2; }
    void Evaluate(const std::vector<double>& in, std::vector<double>& out) const override;
    bool Load(PoDoFo::PdfObject* pDict, int nDepth) override;

    std::vector<double> m_C0{0.0};
    std::vector<double> m_C1{1.0};
    double m_fN = 1.0;
};

class CQV_PDFParser_FunctionStitching : public CQV_PDFParser_Function {
public:
    int GetType() const override { return 3; }
    void Evaluate(const std::vector<double>& in, std::vector<double>& out) const override;
    bool Load(PoDoFo::PdfObject* pDict, int nDepth) override;

    std::vector<std::unique_ptr<CQV_PDFParser_Function>> m_vFunctions;
    std::vector<double> m_vBounds; // domain start, the bounds, domain end
    std::vector<double> m_vEncode;
    std::vector<double> m_vScale;
};

class CQV_PDFParser_FunctionPostscript : public CQV_PDFParser_Function {
public:
    int GetType() const override { return 4; }
    void Evaluate(const std::vector<double>&, std::vector<double>& out) const override { out.clear(); }
};
