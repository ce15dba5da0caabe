// TFunktionWertBasis: the base of the line functions that show a bus value as a number (the value line
// function and the alarm message): EIS data type, raw ranges, linear conversion, digits, value texts
// with their range checks, the bit-oriented texts and the fit of the number behind the x position.
//
// It builds no grid rows and has no record layout of its own: the derived classes show its members,
// call its checks from their grid handlers and map its members onto their records.
//
// Conversion: displayed = raw * gain + offset, raw = (displayed - offset) / gain. The value, minimum and
// maximum texts hold displayed numbers as the user typed them; numbers become texts through FloatToStr
// (the Vcl decimal separator).
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TFunktionBasisKav.h"
#include "T_DB_EnumFunktionWert.h"

namespace NobexKavFkt {

class TFunktionWertBasis : public TFunktionBasisKav, public T_DB_EnumFunktionWert
{
public:
    // A snapshot of the conversion (FillWertData).
    struct RecFunctionWertData
    {
        std::uint8_t bFlag1 = 0;  // always 0
        std::uint8_t bFlag2 = 0;  // always 0
        TEnumEISTyp eEisTyp = eisEis5;
        TEnumEis6AnzeigeFormat eEis6AnzeigeFormat = ef0bis100Prozent;
        double dOffset = 0.0;
        double dVerstaerkung = 1.0;
    };

    // As TFunktionBasisKav, with the raw ranges of the nine data types, gain 1 and the value, minimum
    // and maximum texts "0".
    TFunktionWertBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TFunktionWertBasis() override;

    // --- Operations of the value functions.
    // Whether the line may change its value type. Base: false.
    virtual bool CheckChangeEisTyp(TEnumEISTyp eNeu);
    // Takes a conversion snapshot. Base: false, nothing changed.
    virtual bool SetWertData(RecFunctionWertData* pDaten);

    // The defaults of a data type (digits, decimals, offset, gain, step width, value text "0"), then
    // CheckAndSetXPosition; false, nothing changed, for a type the value functions do not show. The
    // caller stores the type.
    bool Init(TEnumEISTyp eTyp);
    // Offset 0 and the gain of the EIS 6 format; minimum and maximum become the displayed range of the
    // raw range 0..255, then the position check. Format 4 also sets the knob-press function to 0 (a
    // bit-oriented value cannot be edited on the panel). Always true; the caller stores the format.
    bool ModifyEis6AnzeigeFormat(TEnumEis6AnzeigeFormat eFormat);
    // Checks a displayed number against the raw range of the current type and stores it as the value,
    // minimum or maximum text (kind). On failure sError names the problem (shown with caption "Fehler"
    // when bMeldung) and, with bRestore, the text concerned is put on the nearest displayed bound (for
    // a text that is no number: the displayed maximum, or for the minimum the displayed minimum).
    // A minimum above the maximum is refused without restoring.
    bool CheckAndSetWert(const AnsiString& sText, TEnumWertArt eArt, bool bMeldung, AnsiString& sError,
                         bool bRestore);
    // Parse and store; a text that is no number shows the conversion's message and keeps the member.
    bool CheckAndSetOffset(const AnsiString& sText);
    // A gain of 0 is refused with "Die Verstärkung darf nicht 0 sein!".
    bool CheckAndSetGain(const AnsiString& sText);
    // A step width of 0 or below is refused, as the panel could not step with it.
    bool CheckAndSetSchrittweite(const AnsiString& sText);
    // The displayed range of the current type; other types leave the texts unchanged. True.
    bool GetMinMax(AnsiString& sMinimum, AnsiString& sMaximum, bool bMeldung, AnsiString& sError);
    // Whether the number (digits, decimals and the decimal point) fits behind column x.
    bool CheckXPosition(int nX) const;
    // Moves the x position left until the number fits; at 0 it stops there and answers false.
    bool CheckAndSetXPosition();
    // False for a null pointer.
    bool FillWertData(RecFunctionWertData* pDaten) const;

    TEnumEISTyp GetEisTyp() const { return m_eEisTyp; }
    TEnumEis6AnzeigeFormat GetEis6AnzeigeFormat() const { return m_eEis6AnzeigeFormat; }
    double GetOffset() const { return m_dOffset; }
    double GetVerstaerkung() const { return m_dVerstaerkung; }
    double GetSchrittweite() const { return m_dSchrittweite; }
    int GetVorkommastellen() const { return m_nVorkommastellen; }
    int GetNachkommastellen() const { return m_nNachkommastellen; }
    const AnsiString& GetWert() const { return m_sWert; }
    const AnsiString& GetMinWert() const { return m_sMinWert; }
    const AnsiString& GetMaxWert() const { return m_sMaxWert; }

    // Whether the value functions show this data type.
    static bool IsBekannterEisTyp(int nTyp);

protected:
    // A double in two record fields: the low 32 bits of its IEEE 754 form in the first, the high in
    // the second.
    static void DoubleToParams(double dWert, int& rLow, int& rHigh);
    static double ParamsToDouble(int nLow, int nHigh);
    // Shows a message of the value checks (caption "Fehler", OK, no icon).
    static void ZeigeFehler(const AnsiString& sText);

    // Raw ranges of the data types.
    double m_dEis5Min = -671088.64;
    double m_dEis5Max = 670760.96;
    std::int32_t m_nEis6Min = 0;
    std::int32_t m_nEis6Max = 255;
    long double m_ldEis9Min = -214748364.8L;
    long double m_ldEis9Max = 214748364.7L;
    std::int32_t m_nEis10SignedMin = -32768;
    std::int32_t m_nEis10SignedMax = 32767;
    std::int32_t m_nEis10UnsignedMin = 0;
    std::int32_t m_nEis10UnsignedMax = 65535;
    std::int64_t m_nEis11SignedMin = -2147483648LL;
    std::int64_t m_nEis11SignedMax = 2147483647LL;
    std::int64_t m_nEis11UnsignedMin = 0;
    std::int64_t m_nEis11UnsignedMax = 4294967295LL;
    std::int32_t m_nEis14SignedMin = -128;
    std::int32_t m_nEis14SignedMax = 127;
    std::int32_t m_nEis14UnsignedMin = 0;
    std::int32_t m_nEis14UnsignedMax = 255;

    // The derived class sets type and format; until then they are those of a switching alarm (EIS 5)
    // and of a new value function (format 1).
    TEnumEISTyp m_eEisTyp = eisEis5;
    TEnumEis6AnzeigeFormat m_eEis6AnzeigeFormat = ef0bis100Prozent;
    double m_dOffset = 0.0;
    double m_dVerstaerkung = 1.0;
    double m_dSchrittweite = 1.0;
    AnsiString m_sText0Sprache1;
    AnsiString m_sText1Sprache1;
    AnsiString m_sText0Sprache2;
    AnsiString m_sText1Sprache2;
    int m_nAuszuwertendesBit = 0;
    int m_nVorkommastellen = 3;
    int m_nNachkommastellen = 1;
    AnsiString m_sWert = "0";
    AnsiString m_sMinWert = "0";
    AnsiString m_sMaxWert = "0";

private:
    // The raw range of the current type as doubles; false for a type the value functions do not show.
    bool RohBereich(double& dMin, double& dMax) const;
    // The displayed range texts of a raw range under the current offset and gain.
    void AnzeigeBereich(double dRohMin, double dRohMax, AnsiString& sMin, AnsiString& sMax) const;
};

} // namespace NobexKavFkt
