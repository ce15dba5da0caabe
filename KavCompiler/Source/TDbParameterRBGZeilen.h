// TDbParameterRBGZeilen: the read side of the panel's display lines - one row per line record of
// the panel module, the 28 system rows, all sorted by line index, the ten line-function tables and
// the system texts of the fixed lines. Base of both processors' line builders.
#pragma once

#include "TDbFkt.h"
#include "TDbKavRBGZeile.h"

#include <memory>
#include <vector>

namespace KavCompiler {

class TCompiler;

class TDbParameterRBGZeilen : public TDbKavRBGZeile
{
public:
    explicit TDbParameterRBGZeilen(int nModulHandleArg);
    ~TDbParameterRBGZeilen();
    TDbParameterRBGZeilen(const TDbParameterRBGZeilen&) = delete;
    TDbParameterRBGZeilen& operator=(const TDbParameterRBGZeilen&) = delete;

    // Read phase: system texts, function tables, line rows, system rows, sort. A line index used
    // twice is a finding naming it.
    void Einlesen(TCompiler* pCompiler);

    std::unique_ptr<TDbFktAscii> DbFktAscii;
    std::unique_ptr<TDbFktDatumUhrzeit> DbFktDatumUhrzeit;
    std::unique_ptr<TDbFktHelligkeitswert> DbFktHelligkeitswert;
    std::unique_ptr<TDbFktJalousie> DbFktJalousie;
    std::unique_ptr<TDbFktLichtszene> DbFktLichtszene;
    std::unique_ptr<TDbFktMenuepunkt> DbFktMenuepunkt;
    std::unique_ptr<TDbFktSchalten> DbFktSchalten;
    std::unique_ptr<TDbFktWert> DbFktWert;
    std::unique_ptr<TDbFktZugangskontrolle> DbFktZugangskontrolle;
    std::unique_ptr<TDbFktZwangsfuehrung> DbFktZwangsfuehrung;

    AnsiString sOkSpr1 = "OK", sOkSpr2 = "ok";
    AnsiString sZurueckSpr1, sZurueckSpr2 = "back  ";
    AnsiString sSpeichernSpr1 = "Speichern", sSpeichernSpr2 = "Save     ";
    AnsiString sAlarmlisteSpr1 = "Alarmliste", sAlarmlisteSpr2 = "Alarmlist ";
    AnsiString sAlarmlisteLeerSpr1 = "Alarmliste ist leer", sAlarmlisteLeerSpr2 = "Alarmlist is empty ";
    AnsiString sPasswortEingabeSpr1 = "Passwort Eingabe", sPasswortEingabeSpr2 = "enter Password  ";
    AnsiString sPasswortMaskeSpr1 = "  * * * *  ", sPasswortMaskeSpr2 = "  * * * *  ";

    std::int32_t nAnzahlZeilen = 0;
    std::int32_t nModulHandle = 0;
    std::vector<TDbKavRBGZeile> Zeilen;
};

} // namespace KavCompiler
