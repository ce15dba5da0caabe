#include "TFDlgGaCheck.h"

#include <unordered_map>
#include <vector>

#include "Exception.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDeviceInstanz.h"
#include "TStringList.h"
#include "TUlvoGrpAdrSub.h"
#include "TUserDialog.h"

namespace KavConfig {

using NobexBasic::TDatenStruktur;

namespace {

constexpr int ncTypEtsObjekt = 806;

const AnsiString& Caption()
{
    static const AnsiString s = Ansi("Gruppenadressen prüfen");
    return s;
}

// A decimal number of the text within 0..nMax; false for anything else.
bool Zahl(const std::string& s, int nMax, int& nWert)
{
    if (s.empty() || s.size() > 5)
        return false;
    nWert = 0;
    for (char c : s)
    {
        if (c < '0' || c > '9')
            return false;
        nWert = nWert * 10 + (c - '0');
    }
    return nWert <= nMax;
}

} // namespace

TFDlgGaCheck::TFDlgGaCheck(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                           const MGrpAdr& mapMidSubGrp, const MGrpAdr& mapMainGrp)
    : m_pNeu(pNeu), m_pTabelle(pTabelle), m_bDreiStufig(bDreiStufig), m_mapMidSubGrp(mapMidSubGrp),
      m_mapMainGrp(mapMainGrp)
{
    if (m_pNeu == nullptr || m_pTabelle == nullptr)
        throw Exception("TFDlgGaCheck: no list or no conversion table");
}

bool TFDlgGaCheck::AdresseAusText(const AnsiString& sText, bool bDreiStufig, std::uint16_t& wAdresse)
{
    std::vector<std::string> lstTeile(1);
    for (char c : sText.Trim().str())
    {
        if (c == '/')
            lstTeile.emplace_back();
        else
            lstTeile.back().push_back(c);
    }
    int nMain = 0, nMiddle = 0, nSub = 0;
    if (bDreiStufig)
    {
        if (lstTeile.size() != 3 || !Zahl(lstTeile[0], 15, nMain) || !Zahl(lstTeile[1], 7, nMiddle) ||
            !Zahl(lstTeile[2], 255, nSub))
            return false;
    }
    else if (lstTeile.size() != 2 || !Zahl(lstTeile[0], 15, nMain) || !Zahl(lstTeile[1], 2047, nSub))
        return false;
    const int nWort = nMain << 11 | nMiddle << 8 | nSub;
    if (nWort == 0)
        return false;
    wAdresse = static_cast<std::uint16_t>(nWort);
    return true;
}

bool TFDlgGaCheck::SubGruppenTyp(std::uint16_t wAdresse, int& nTyp) const
{
    for (const auto& [nId, pNode] : m_mapMidSubGrp)
        if (auto* pSub = dynamic_cast<const NobexUlvoEts::TUlvoGrpAdrSub*>(pNode.get()))
            if (pSub->GetKomplettGrpAdr(0) == wAdresse)
            {
                nTyp = pSub->GetSubAdrTyp();
                return true;
            }
    return false;
}

void TFDlgGaCheck::Eintragen(std::uint16_t wAdresse, const TDatenStruktur& Objekt)
{
    if (m_pTabelle->count(wAdresse) != 0)
        return; // the first object linked to an address decides its entry
    TRecGroupAddrInfo Info;
    Info.wIstAdresse = wAdresse;
    Info.wSollAdresse = wAdresse;
    Info.nTyp = Objekt.Param8 > 0 ? Objekt.Param8 - 1 : -1;
    int nGruppenTyp = -1;
    if (!SubGruppenTyp(wAdresse, nGruppenTyp))
    {
        Info.sStatus = "fehlt";
        RecNewGroupAddr Neu;
        Neu.nAdresse = wAdresse;
        Neu.sName = Objekt.Name;
        Neu.nTyp = Info.nTyp;
        m_pNeu->push_back(Neu);
        m_bBefund = true;
    }
    else if (nGruppenTyp != -1 && nGruppenTyp != Info.nTyp)
    {
        Info.sStatus = "falscher Typ";
        m_bBefund = true;
    }
    else
        Info.sStatus = "Ok";
    (*m_pTabelle)[wAdresse] = Info;
}

int TFDlgGaCheck::CheckGaConsistence(NobexBasic::TDatenManager<TDatenStruktur>* pDaten)
{
    LOGFKT("TFDlgGaCheck::CheckGaConsistence");
    if (pDaten == nullptr)
        return mrCancel;
    std::unordered_map<int, std::vector<const TDatenStruktur*>> mapKinder;
    for (const auto& [nKey, d] : pDaten->GetDaten())
        mapKinder[d.Parent].push_back(&d);
    for (const auto& [nKey, d] : pDaten->GetDaten())
    {
        if (d.Typ != ncTypEtsObjekt)
            continue;
        if (d.Param15 > 0)
            Eintragen(static_cast<std::uint16_t>(d.Param15), d);
        if (const auto it = mapKinder.find(d.Handle); it != mapKinder.end())
            for (const TDatenStruktur* pKind : it->second)
                if (pKind != &d && pKind->Param15 > 0)
                    Eintragen(static_cast<std::uint16_t>(pKind->Param15), d);
    }
    return m_bBefund ? ShowModal() : mrOk;
}

int TFDlgGaCheck::ShowModal()
{
    const auto Text = [this](std::uint16_t w) {
        return TDeviceInstanz::GetGroupAddressString(static_cast<short>(w), m_bDreiStufig);
    };
    TStringList Adressen, Status, Neu;
    for (const auto& [nKey, Info] : *m_pTabelle)
    {
        Adressen.Add(Text(Info.wIstAdresse) + "=" + (Info.wSollAdresse != 0 ? Text(Info.wSollAdresse) : AnsiString()));
        Status.Add(Text(Info.wIstAdresse) + "=" + Info.sStatus);
    }
    for (const RecNewGroupAddr& r : *m_pNeu)
        Neu.Add(Text(static_cast<std::uint16_t>(r.nAdresse)) + "=" + r.sName);

    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = Caption();
    Anfrage.SetField("DreiStufig", m_bDreiStufig ? "1" : "0");
    Anfrage.SetField("Adressen", Adressen.Text());
    Anfrage.SetField("Status", Status.Text());
    Anfrage.SetField("Neu", Neu.Text());
    if (UserDialogs().Show(Anfrage) != mrOk)
        return mrCancel;

    // The user's table and list are taken over only when they read completely.
    MKonvertierung mapTabelle = *m_pTabelle;
    std::list<RecNewGroupAddr> lstNeu;
    AnsiString sFehler;
    TStringList Zeilen;
    Zeilen.SetText(Anfrage.Field("Adressen"));
    for (int i = 0; i < Zeilen.Count() && sFehler.IsEmpty(); ++i)
    {
        const AnsiString sZeile = Zeilen.Strings[i];
        if (sZeile.Trim().IsEmpty())
            continue;
        const int nGleich = sZeile.Pos("=");
        std::uint16_t wIst = 0, wSoll = 0;
        const AnsiString sSoll = nGleich > 0 ? sZeile.SubString(nGleich + 1, sZeile.Length() - nGleich).Trim() : "";
        if (nGleich <= 1 || !AdresseAusText(sZeile.SubString(1, nGleich - 1), m_bDreiStufig, wIst) ||
            mapTabelle.count(wIst) == 0 || (!sSoll.IsEmpty() && !AdresseAusText(sSoll, m_bDreiStufig, wSoll)))
            sFehler = "Zeile nicht lesbar: " + sZeile;
        else
            mapTabelle[wIst].wSollAdresse = wSoll;
    }
    Zeilen.SetText(Anfrage.Field("Neu"));
    for (int i = 0; i < Zeilen.Count() && sFehler.IsEmpty(); ++i)
    {
        const AnsiString sZeile = Zeilen.Strings[i];
        if (sZeile.Trim().IsEmpty())
            continue;
        const int nGleich = sZeile.Pos("=");
        std::uint16_t wAdresse = 0;
        if (nGleich <= 1 || !AdresseAusText(sZeile.SubString(1, nGleich - 1), m_bDreiStufig, wAdresse))
        {
            sFehler = "Zeile nicht lesbar: " + sZeile;
            break;
        }
        RecNewGroupAddr r;
        r.nAdresse = wAdresse;
        r.sName = sZeile.SubString(nGleich + 1, sZeile.Length() - nGleich);
        // The type the objects linked to it need; an address no object uses is free.
        for (const auto& [nKey, Info] : mapTabelle)
            if (Info.wSollAdresse == wAdresse)
            {
                r.nTyp = Info.nTyp;
                break;
            }
        lstNeu.push_back(r);
    }
    if (!sFehler.IsEmpty())
    {
        MessageBox(Anfrage.hOwner, sFehler, Caption(), MB_OK | MB_ICONWARNING);
        return mrCancel;
    }
    *m_pTabelle = std::move(mapTabelle);
    *m_pNeu = std::move(lstNeu);
    return mrOk;
}

} // namespace KavConfig
