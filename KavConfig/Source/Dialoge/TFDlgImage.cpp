#include "TFDlgImage.h"

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TDeviceInstanzKav.h"
#include "TStringList.h"
#include "TUserDialog.h"

namespace KavConfig {

TFDlgImage::TFDlgImage(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain)
    : m_pOwner(pOwner), m_nMaxBilder(nMaxBilder), m_pBild(pBild), m_pImages(pImages), m_hMain(hMain)
{
    if (m_pBild == nullptr || m_pImages == nullptr)
        throw Exception("TFDlgImage: no picture name or no images map");
}

AnsiString TFDlgImage::BilderText(const MImages& mapImages)
{
    TStringList Zeilen;
    for (const auto& [sName, pStream] : mapImages)
    {
        AnsiString sHex;
        TDeviceInstanzKav::KonvertImageStringToStream(pStream.get(), sHex);
        Zeilen.Add(sName + "=" + sHex);
    }
    return Zeilen.Text();
}

bool TFDlgImage::BilderAusText(const AnsiString& sText, MImages& mapImages, AnsiString& sFehler)
{
    TStringList Zeilen;
    Zeilen.SetText(sText);
    MImages mapNeu;
    for (int i = 0; i < Zeilen.Count(); ++i)
    {
        const AnsiString sZeile = Zeilen.Strings[i];
        if (sZeile.IsEmpty())
            continue;
        const int nGleich = sZeile.Pos("=");
        if (nGleich <= 1)
        {
            sFehler = "Bild ohne Name: " + sZeile;
            return false;
        }
        const AnsiString sName = sZeile.SubString(1, nGleich - 1);
        auto pStream = std::make_unique<TMemoryStream>();
        if (!TDeviceInstanzKav::KonvertImageStringToStream(sZeile.SubString(nGleich + 1, sZeile.Length() - nGleich),
                                                           pStream.get()))
        {
            sFehler = "Bild nicht lesbar: " + sName;
            return false;
        }
        mapNeu[sName] = std::move(pStream);
    }
    mapImages = std::move(mapNeu);
    return true;
}

int TFDlgImage::ShowModal()
{
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = "Bilder";
    Anfrage.hOwner = m_hMain != nullptr ? m_hMain : static_cast<HWND>(m_pOwner);
    Anfrage.SetField("MaxBilder", IntToStr(m_nMaxBilder));
    Anfrage.SetField("Bilder", BilderText(*m_pImages));
    Anfrage.SetField("Bild", *m_pBild);
    if (UserDialogs().Show(Anfrage) != mrOk)
        return mrCancel;

    // The copy: only taken over when it reads completely and keeps the limit.
    MImages mapKopie;
    AnsiString sFehler;
    if (!BilderAusText(Anfrage.Field("Bilder"), mapKopie, sFehler))
    {
        MessageBox(m_hMain, sFehler, AnsiString("Bilder"), MB_OK | MB_ICONWARNING);
        return mrCancel;
    }
    if (static_cast<int>(mapKopie.size()) > m_nMaxBilder)
    {
        MessageBox(m_hMain, "Es sind maximal " + IntToStr(m_nMaxBilder) + " Bilder erlaubt.", AnsiString("Bilder"),
                   MB_OK | MB_ICONWARNING);
        return mrCancel;
    }
    const AnsiString sGewaehlt = Anfrage.Field("Bild");
    const auto it = mapKopie.find(sGewaehlt);
    const bool bHatBild = it != mapKopie.end() && it->second != nullptr && it->second->Size() > 0;
    *m_pImages = std::move(mapKopie);
    *m_pBild = bHatBild ? sGewaehlt : AnsiString();
    return mrOk;
}

} // namespace KavConfig
