// Pictures of the panel display: the images map, its text form in the blob and the picture dialog.
#include "TDeviceInstanzKav.h"

#include <array>
#include <string_view>

#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "HexDigit.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TDisplayEbene0.h"
#include "TFormMain.h"
#include "TGeraetDialoge.h"
#include "TGraphic.h"
#include "TMemoryStream.h"

namespace KavConfig {

namespace {

constexpr int ncTypDisplayEbene0 = 6333;
constexpr int ncMaxBilder = 10;

// The value of the first "name=value" line of the text whose name is sName in any case, as a string
// list of the text answers it (lines end at CR, LF or CR LF), without a list of the lines.
AnsiString WertDerZeilen(std::string_view sText, const AnsiString& sName)
{
    std::size_t nAnfang = 0;
    while (nAnfang < sText.size())
    {
        std::size_t nEnde = nAnfang;
        while (nEnde < sText.size() && sText[nEnde] != '\r' && sText[nEnde] != '\n')
            ++nEnde;
        const std::string_view sZeile = sText.substr(nAnfang, nEnde - nAnfang);
        if (const std::size_t nGleich = sZeile.find('=');
            nGleich != std::string_view::npos && AnsiCompareText(AnsiString(sZeile.substr(0, nGleich)), sName) == 0)
            return AnsiString(sZeile.substr(nGleich + 1));
        nAnfang = nEnde + (nEnde + 1 < sText.size() && sText[nEnde] == '\r' && sText[nEnde + 1] == '\n' ? 2 : 1);
    }
    return AnsiString();
}

} // namespace

bool TDeviceInstanzKav::KonvertImageStringToStream(const AnsiString& sText, TMemoryStream* pStream)
{
    LOGFKT("TDeviceInstanzKav::KonvertImageStringToStream");
    if (pStream == nullptr)
        return false;
    pStream->Clear();
    // The bytes are decoded into a buffer and written in one piece; on a fault the stream holds the
    // bytes before it.
    const std::string& s = sText.str();
    std::string sBytes;
    sBytes.reserve(s.size() / 2);
    const char* pszFehler = nullptr;
    // A last single digit of an odd-length text is ignored.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
    {
        const int nHigh = HexDigitValue(s[i]);
        if (nHigh < 0)
        {
            pszFehler = "HighNibble nicht gefunden";
            break;
        }
        const int nLow = HexDigitValue(s[i + 1]);
        if (nLow < 0)
        {
            pszFehler = "LowNibble nicht gefunden";
            break;
        }
        sBytes.push_back(static_cast<char>(nHigh * 16 + nLow));
    }
    pStream->Write(sBytes.data(), static_cast<int>(sBytes.size()));
    if (pszFehler != nullptr)
    {
        // The plain message box of the application (no caption, OK).
        MessageBox(nullptr, AnsiString(pszFehler), AnsiString(), MB_OK);
        return false;
    }
    return true;
}

bool TDeviceInstanzKav::KonvertImageStringToStream(TMemoryStream* pStream, AnsiString& sText)
{
    LOGFKT("TDeviceInstanzKav::KonvertImageStringToStream");
    static const char acZiffern[] = "0123456789ABCDEF";
    sText = AnsiString();
    if (pStream == nullptr)
        return false;
    const auto* p = static_cast<const std::uint8_t*>(static_cast<const TMemoryStream*>(pStream)->Memory());
    std::string s;
    s.reserve(static_cast<std::size_t>(pStream->Size()) * 2);
    for (long long i = 0; i < pStream->Size(); ++i)
    {
        s.push_back(acZiffern[p[i] >> 4]);
        s.push_back(acZiffern[p[i] & 0x0F]);
    }
    sText = AnsiString(s.data(), static_cast<int>(s.size()));
    return true;
}

void TDeviceInstanzKav::BilderLesen(TMemoryStream& Blob, MImages& mapBilder)
{
    LOGFKT("TDeviceInstanzKav::BilderLesen");
    const std::string_view sBilder = FindeSektion(TextVon(Blob), m_sImage.str()).sInhalt;
    // One walk through the section: the first sub-section of each number, as a search by name finds it.
    std::array<std::string_view, ncMaxBilder> aInhalt;
    std::array<bool, ncMaxBilder> aGesehen{};
    const std::string sAnfang = "<" + m_sImage.str();
    for (std::size_t i = sBilder.find(sAnfang); i != std::string_view::npos; i = sBilder.find(sAnfang, i + 1))
    {
        const std::size_t nZiffer = i + sAnfang.size();
        if (nZiffer + 1 >= sBilder.size() || sBilder[nZiffer] < '0' || sBilder[nZiffer] > '9' ||
            sBilder[nZiffer + 1] != '>')
            continue;
        const int n = sBilder[nZiffer] - '0';
        if (aGesehen[n])
            continue;
        aGesehen[n] = true;
        aInhalt[n] = FindeSektion(sBilder, m_sImage.str() + sBilder[nZiffer], i).sInhalt;
    }
    for (int n = 0; n < ncMaxBilder; ++n)
    {
        const AnsiString sName = WertDerZeilen(aInhalt[n], "Name");
        auto pStream = std::make_unique<TMemoryStream>();
        if (!KonvertImageStringToStream(WertDerZeilen(aInhalt[n], "Value"), pStream.get()))
        {
            MessageBox(MainHandle(), "Beim einlesen des Bildes ist ein Fehler aufgetreten.\n" + sName, AnsiString("Fehler"),
                       MB_OK);
            continue;
        }
        if (pStream->Size() > 0)
            mapBilder.emplace(sName, std::move(pStream));
    }
}

TMemoryStream* TDeviceInstanzKav::LoadBackgroundImage(const AnsiString& sName)
{
    LOGFKT("TDeviceInstanzKav::LoadBackgroundImage");
    const auto it = m_mapImages.find(sName);
    return it == m_mapImages.end() ? nullptr : it->second.get();
}

bool TDeviceInstanzKav::GetImage(const AnsiString& sName, TGraphic* pGrafik)
{
    LOGFKT("TDeviceInstanzKav::GetImage");
    TMemoryStream* pStream = LoadBackgroundImage(sName);
    if (pStream == nullptr || pGrafik == nullptr)
        return false;
    pStream->SetPosition(0);
    pGrafik->LoadFromStream(pStream);
    return true;
}

TMemoryStream* TDeviceInstanzKav::GetUsedImageStream()
{
    LOGFKT("TDeviceInstanzKav::GetUsedImageStream");
    for (const auto& [nHandle, pObjekt] : GetPointerList())
    {
        if (pObjekt == nullptr || pObjekt->GetTyp() != ncTypDisplayEbene0)
            continue;
        if (const auto* pEbene = dynamic_cast<const NobexKav::TDisplayEbene0*>(pObjekt.get()))
            return LoadBackgroundImage(pEbene->GetHintergrundbild());
    }
    return nullptr;
}

bool TDeviceInstanzKav::ModifyBackgroundImage(AnsiString* pBild)
{
    LOGFKT("TDeviceInstanzKav::ModifyBackgroundImage");
    if (pBild == nullptr)
        return false;
    return TGeraetDialoge::Bilderliste(nullptr, ncMaxBilder, pBild, &m_mapImages, MainHandle()) == TGeraetDialoge::mrOk;
}

} // namespace KavConfig
