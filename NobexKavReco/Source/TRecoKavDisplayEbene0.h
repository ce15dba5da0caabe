// TRecoKavDisplayEbene0: display level 0, the panel's start display - its record (arrangement of the
// lines, password query on leaving, master function and its object, three symbols), the start image
// as a bitmap file in the image section, and its up to four lines.
//
// The start image (133 x 48 pixels, one bit each, six bands of eight rows: byte x + 133 * (y / 8),
// bit 7 - y % 8, 1 = dark) becomes a one-bit bitmap file written here byte by byte, handed on as
// upper-case hex text in the section
//     <Image> <Image0> Name=RecoBckGndImage Value=<hex> </Image0> </Image>   (one line each, CR LF)
// that the device instance's import takes into its image map.
#pragma once

#include "TRecoKavTeil.h"

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavDisplayEbene0 : public TRecoKavTeil
{
public:
    // pBereich1: the bus-side user memory; pBereich2: the display processor's flash (absolute
    // addresses); pBereich3: the module's general parameter area; pBereich4: the EEPROM (passed on).
    // pBildDaten (may be null) receives the image section.
    TRecoKavDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, TMemoryStream* pBildDaten,
                          int nParent, void* hHost, int nByteOrderAsStored);

    bool RecoParameter() override;
    // One line (1 to 4) under nParent; true also when the line makes nothing.
    bool RecoParameterZeile(int nParent, int nZeile);
    bool RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);

    // The 798 pixel bytes at the start of pIn as a bitmap file of 1022 bytes in pOut (emptied
    // first); false when a stream is missing or holds fewer pixel bytes.
    static bool ConvertImageDataToBmp(TMemoryStream* pIn, TMemoryStream* pOut);
    // The stream's bytes as upper-case hex text, two digits per byte.
    static bool ConvertStreamToAsciiImage(TMemoryStream* pStream, AnsiString& sText);
    static void HexToAscii(std::uint8_t b, char& cHoch, char& cTief);

    static constexpr int nBildBreite = 133;
    static constexpr int nBildHoehe = 48;
    static constexpr std::uint32_t nBildBytes = 798;
    static constexpr std::uint32_t nBmpGroesse = 1022;

private:
    bool Startbild(TDatenStruktur* pSatz);

    TRecoDataManagament* m_pBereich3;
    TRecoDataManagament* m_pBereich4;
    TMemoryStream* m_pBildDaten;
    int m_nParent;
    void* m_hHost;
    int m_nByteOrderAsStored;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
