/*
 * Overrides of the builder's calls append text to one shared list, so a test compares the order of
 * tools, actions and path ends in a single vector. Moves also go to a second list as numbers.
 */
#pragma once
// A command builder that writes each call as one line of text, for order tests.

#include <cstdio>
#include <string>
#include <vector>

#include "app/cutting/commands/CQV_MivoCommandBuilderBase.h"

class RecordingBuilder : public CQV_MivoCommandBuilderBase {
public:
    void BeginBlackout() override { m_Calls.push_back("blackout"); }
    void EndBlackout() override { m_Calls.push_back("end blackout"); }
    void CutActionDraw() override { m_Calls.push_back("draw"); }
    void CutActionCut() override { m_Calls.push_back("cut"); }
    void CutActionScore() override { m_Calls.push_back("score"); }
    void ToolIndex(int64_t index) override
    {
        // The base version runs first, so the record adds to its handling of the index and does
        // not replace it.
        CQV_MivoCommandBuilderBase::ToolIndex(index);
        m_Calls.push_back("tool " + std::to_string(index));
    }
    void MoveTo(double x, double y) override
    {
        char text[64];
        std::snprintf(text, sizeof text, "move %.0f %.0f", x, y);
        m_Calls.push_back(text);
        m_Moves.emplace_back(x, y);
    }
    void EndPath(int closed) override { m_Calls.push_back(closed ? "end closed" : "end open"); }

    std::vector<std::string> m_Calls;
    // Unrounded points: a move to 1.6, 2.4 reads "move 2 2" in m_Calls but stays 1.6, 2.4 here.
    std::vector<std::pair<double, double>> m_Moves;
};
