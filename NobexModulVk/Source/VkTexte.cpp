/*
 * Keeps the module's interface texts in a constant table and answers lookups by id. The ids are
 * checked at compile time; the searchable table is then built once from these rows and serves
 * every GetVkText call.
 */
#include "VkTexte.h"

#include <iterator>

#include "NobexLogFkt.h"
#include "TTextTabelle.h"

namespace NobexModulVk {

namespace {

using NobexBasic::TTextEintrag;

constexpr TTextEintrag aTexte[] = {
    {vkVerhaltenSperr0Freigegeben, "0=freigegeben / 1=gesperrt"},
    {vkVerhaltenSperr1Freigegeben, "1=freigegeben / 0=gesperrt"},
    {vkAenderungDesAusgangs, "Änderung des Ausgangs"},
    {vkArtDerVerknuepfung, "Art der Verknüpfung"},
    {vkFiltern, "Filtern"},
    {vkBezeichnung, "Bezeichnung"},
    {vkSendenBei, "Senden bei"},
    {vkSperrobjektVorhanden, "Sperrobjekt vorhanden"},
    {vkVerhaltenAusgang, "Verhalten Ausgang"},
    {vkVerhaltenEingang, "Verhalten Eingang"},
    {vkVerhaltenSperrobjekt, "Verhalten Sperrobjekt"},
    {vkLogikgatter, "Logikgatter"},
    {vkAusgang, "Ausgang"},
    {vkEingang, "Eingang"},
    {vkInvertiert, "Invertiert"},
    {vkNormal, "Normal"},
    {vkEingangNichtLoeschbar,
     "Der Eingang kann nicht gelöscht werden, da ein Gatter mindestens über einen Eingang verfügen muss."},
    {vkMaxLogikgatter, "Maximale Anzahl an Logikgattern ist erreicht."},
    {vkMaxAusgaenge, "Maximale Anzahl an Ausgängen ist erreicht."},
    {vkMaxEingaenge, "Maximale Anzahl an Eingängen ist erreicht."},
    {vkXor, "XOR"},
    {vkExclusivOder, "Exclusiv-ODER"},
    {vkJedemEingangsereignis, "Jedem Eingangsereignis"},
    {vkNein, "Nein"},
    {vkNur0Telegramme, "Nur '0'-Telegramme senden"},
    {vkNur1Telegramme, "Nur '1'-Telegramme senden"},
    {vkFunktionEingang, "Logikgatter-Eingang"},
    {vkAusgangsobjekt, "Ausgangsobjekt"},
    {vkEingangsobjekt, "Eingangsobjekt"},
    {vkSperrobjekt, "Sperrobjekt"},
    {vkOderSuffix, "ODER"},
    {vkOder, "ODER"},
    {vkUndSuffix, "UND"},
    {vkUnd, "UND"},
    {vkFunktionAusgang, "Logikgatter-Ausgang"},
    {vkNichtUmbenannt, "Das Objekt konnte nicht umbenannt werden."},
    {vkFehler, "Fehler"},
};

// Every id from 16400 to 16436 once, in order.
constexpr bool TabelleGueltig()
{
    // 16436 - 16400 + 1 = 37. The loop alone would not notice a row missing at the end, so a new
    // text needs its enum value, its row and this number changed together.
    if (std::size(aTexte) != 37)
        return false;
    // The row index gives the expected id: row 5 must hold 16405, vkBezeichnung. A swapped or
    // doubled row stops the build.
    for (std::size_t i = 0; i < std::size(aTexte); ++i)
        if (aTexte[i].nId != 16400 + static_cast<int>(i))
            return false;
    return true;
}
static_assert(TabelleGueltig(), "logic-gate module text ids");

// Converted once, when the library is loaded.
const NobexBasic::TTextTabelle& Texte()
{
    // A function-local static is built on first use, so a static initialiser in another source
    // file can ask for a text before bGeladen is set.
    static const NobexBasic::TTextTabelle Tabelle(aTexte);
    return Tabelle;
}

// Forces the build during static initialisation; the comma operator drops the reference and yields
// true.
[[maybe_unused]] const bool bGeladen = (Texte(), true);

} // namespace

const AnsiString& GetVkText(int nTextId)
{
    LOGFKT("GetVkText");
    return Texte().Text(nTextId);
}

} // namespace NobexModulVk
