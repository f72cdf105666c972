#pragma once
// What the cutter windows may ask of the send-to-cutter controller (CQV_MivoCutUI,
// app/ui/cut). They hold this and never the controller itself, so that they can be
// built, read and tested below the cut windows that run them.

#include <cstdint>

#include "toolkit/ui/CQV_Dialog.h"

class CQV_MivoCutter;

class CQV_MivoCutFlow {
public:
    virtual ~CQV_MivoCutFlow() = default;

    // The cut window answered with its result code.
    virtual void OnCutSettingsResult(int64_t code) = 0;
    // The set-origin and tool-change windows ended: a step of the cutter settings
    // ends the flow, otherwise the cut window shows again.
    virtual void OnSetOriginDone(int64_t code) = 0;
    virtual void OnReplaceToolDone(int64_t code) = 0;
    // The progress window is up: the cut worker may start.
    virtual void StartCutThread() = 0;
};

// A window the controller builds for a cutter family and asks the workspace to
// run; it knows the cutter it is about and the controller it answers.
class CQV_MivoCutterWindow : public CQV_Dialog {
public:
    explicit CQV_MivoCutterWindow(CQV_MivoCutter* pCutter) : m_pCutter(pCutter) {}
    // The layout of a family window that has one of its own (its extra buttons live
    // there); none runs it under the layout of its step.
    virtual const char* GetOwnController() const { return nullptr; }
    CQV_MivoCutter* m_pCutter;
    CQV_MivoCutFlow* m_pCutUI = nullptr;
};
