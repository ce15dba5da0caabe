// TParameterRBGeDatenpunkt: the display processor's data point table (180 records of 26 bytes) and
// the one counter from which the bus-side line, alarm and call builders draw data point numbers.
//
//   construct        by the driver, before every builder that draws or adds
//   Ziehen           bus-side write phases: lines, then alarms, then four for the call lines
//   AddDatenpunkt    display-side write phases: line entries, alarms, call messages
//   Erstellen        once, after them: the records in number order, gaps as zero records
#pragma once

#include "TDbRBGeDatenpunkt.h"

#include <cstdint>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TParameterRBGeDatenpunkt : public TDbRBGeDatenpunkt
{
public:
    static constexpr int nMaxDatenpunkte = 180;
    // Numbers 149 to 180 belong to the display processor's own points (the scene outputs 149..160
    // and row 170's point 180), so the counter hands out 1..148 only.
    static constexpr int nMaxGezogen = 148;
    static constexpr int nRecordLaenge = 26;

    TParameterRBGeDatenpunkt(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg);
    ~TParameterRBGeDatenpunkt();
    TParameterRBGeDatenpunkt(const TParameterRBGeDatenpunkt&) = delete;
    TParameterRBGeDatenpunkt& operator=(const TParameterRBGeDatenpunkt&) = delete;

    // Read phase of the pipeline: the table reads nothing.
    void Einlesen();
    // Writes the block.
    void Erstellen();

    // Hands out nAnzahl consecutive numbers and returns the first; a number past 148 ends the run
    // with the "Zu viele Datenpunke" box and leaves the counter as it was.
    std::uint16_t Ziehen(int nAnzahl = 1);
    // Appends a copy; the 181st point ends the run with the same box.
    void AddDatenpunkt(const TDbRBGeDatenpunkt& Datenpunkt);
    void ErstellenDatenpunkt(const TDbRBGeDatenpunkt& Datenpunkt);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nHandle = 0; // the panel module's handle; kept, not used
    std::int32_t nAnzahl = 0;
    std::vector<TDbRBGeDatenpunkt> Datenpunkte;
};

} // namespace KavCompiler
