// TRecoReglerFunktion: rebuilds one room temperature controller from its 222-byte block - the main
// record 6342 with three side records, its objects, then the set points, functionality and outputs.
//
// Created by the software-module walk for the first controller module of the module table, run
// once, deleted. Values out of their range take defaults with an error line; a failed read ends it
// with false and the records made so far stay.
#pragma once

#include "TRecoReglerTeil.h"

namespace NobexKavReco {

class TRecoReglerFunktion : public TRecoReglerTeil
{
public:
    TRecoReglerFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler, TUlvoDatenbank* pDb,
                        const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte, int nModul,
                        bool bByteOrderAsStored, int nParent);
    bool RecoParameter() override;

private:
    // One stage of the control-type family: its field, bits, readers, objects.
    struct TStufe;
    static const TStufe aHeizen, aKuehlen, aZusatzHeizen, aZusatzKuehlen, aHeizenRk2, aKuehlenRk2;
    // Reads the stage's control type, its band and reset time (codes 0, 1) and creates its objects;
    // nBetriebsart and bGemeinsam choose circuit 1's object kinds.
    bool RecoArtDerRegelung(const TStufe& s, int nBetriebsart, bool bGemeinsam);
    // A stage's band and reset time, its hysteresis limits; the lines of values out of range only
    // when bMelden.
    bool RecoBandUndZeit(const TStufe& s, bool bMelden = true);
    bool RecoHysterese(const TStufe& s, bool bMelden = true);
    void InitialisiereDatensaetze();
    bool RecoParameterSollwerte();
    bool RecoParameterFunktionalitaet();
    bool RecoParameterStellgroessenStatusAusgabe();

    int m_nModul;
    bool m_bByteOrderAsStored;
    int m_nParent;
    TDatenStruktur* m_apR[4] = {};
};

} // namespace NobexKavReco
