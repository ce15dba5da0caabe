/*
 * Supplies the German user texts by number. The table holds them as UTF-8 in number order; ZsText
 * converts all of them on its first call and afterwards only looks them up. Some entries are
 * printf patterns, such as 2244 with its %u, so their placeholders must keep matching the
 * arguments of the callers.
 */
#include "ZielsystemTexte.h"

#include <array>

namespace KavUlvoZielsystem {

namespace {

// In the order of their numbers, from 2200 on (UTF-8 here, converted once at first use).
constexpr std::array<const char*, 65> aTexte = {
    /* 2200 */ "Adresse",
    /* 2201 */ "Alles",
    /* 2202 */ "Aufbereitung",
    /* 2203 */ "BCU beschreiben",
    /* 2204 */ "BCU ConfigDes lesen",
    /* 2205 */ "BCU ConfigDes schreiben",
    /* 2206 */ "Daten für BCU zusammenstellen",
    /* 2207 */ "Abbruch durch Benutzer",
    /* 2208 */ "Hersteller überprüfen",
    /* 2209 */ "BCU Maskenversion überprüfen",
    /* 2210 */ "Checksumme überprüfen",
    /* 2211 */ "Daten-Cluster erstellen",
    /* 2212 */ "Daten",
    /* 2213 */ "Daten erfassen",
    /* 2214 */ "Anwendung starten",
    /* 2215 */ "Anwendung anhalten",
    /* 2216 */ "Bootloader-Mode starten",
    /* 2217 */ "Bootloader-Mode verlassen",
    /* 2218 */ "Device wählen",
    /* 2219 */ "Speicher auswählen",
    /* 2220 */ "Download",
    /* 2221 */ "Download-EIB",
    /* 2222 */ "EIB",
    /* 2223 */ "falsche Bootloader-ID",
    /* 2224 */ "Fehler bei der Kommunikation über den EIB!",
    /* 2225 */ "unerwarteter Fehler",
    /* 2226 */ "falsche Hardware-ID",
    /* 2227 */ "Fehler im Treiber: THexFileData",
    /* 2228 */ "BCU nicht zu erreichen, bitte prüfen Sie die physikalische Adresse.",
    /* 2229 */ "Falscher Hersteller-Code!",
    /* 2230 */ "Die physikalische Adresse konnte nicht geschrieben werden!",
    /* 2231 */ "falsche BCU Maskenversion",
    /* 2232 */ "Fast",
    /* 2233 */ "Fehler in der Zielsystem-Kommunikation",
    /* 2234 */ "Gerät",
    /* 2235 */ "System-Info einlesen",
    /* 2236 */ "Ist",
    /* 2237 */ "Download konnte nicht korrekt beendet werden!",
    /* 2238 */ "Das Medium ist nicht definiert!",
    /* 2239 */ "e2i wird nicht unterstützt!",
    /* 2240 */ "EIB wird nicht unterstützt!",
    /* 2241 */ "LON wird nicht unterstützt!",
    /* 2242 */ "RS232 wird nicht unterstützt!",
    /* 2243 */ "Das gewählte Medium ist nicht bekannt!",
    /* 2244 */ "%u. Versuch",
    /* 2245 */ "Module einlesen",
    /* 2246 */ "Normal",
    /* 2247 */ "alte Daten lesen",
    /* 2248 */ "pysikalische Adresse programmieren",
    /* 2249 */ "Projekt-ID entwerten",
    /* 2250 */ "Projekt-ID schreiben",
    /* 2251 */ "BCU ConfigDes lesen",
    /* 2252 */ "BCU SyncRate lesen",
    /* 2253 */ "BCU wird neu gestartet",
    /* 2254 */ "Programmierung der physikalischen Adresse über RS232 ist nicht möglich!",
    /* 2255 */ "Soll",
    /* 2256 */ "speichern",
    /* 2257 */ "Übertragung",
    /* 2258 */ "BCU ConfigDes schreiben",
    /* 2259 */ "BCU SyncRate schreiben",
    /* 2260 */ "Zielsystem",
    /* 2261 */ "Zielsystem-BCU auslesen",
    /* 2262 */ "mit Zielsystem verbinden",
    /* 2263 */ "EIB-Zielsystem",
    /* 2264 */ "RS232-Zielsystem",
};

} // namespace

// Returns a reference to a static string, so callers may keep it or its c_str() without copying.
// The number minus nZsTextErster is the index: 2244 leads to entry 44. For that nZsTextErster must
// be the number of the table's first text and nZsTextLetzter that of its last.
const AnsiString& ZsText(int n)
{
    // The lambda runs once, when control first gets here; C++ makes other threads wait until it is
    // done. Its size must equal that of aTexte: the loop follows aTexte, so a smaller array would
    // be written past its end.
    static const std::array<AnsiString, 65> aAnsi = [] {
        std::array<AnsiString, 65> a;
        for (std::size_t i = 0; i < aTexte.size(); ++i)
            a[i] = Utf8ToAnsi(aTexte[i]);
        return a;
    }();
    // Static as well, because the function returns a reference and a local string would be gone by
    // then.
    static const AnsiString sLeer;
    // An unknown number gives an empty text instead of an error, so a wrong number shows only as a
    // missing message. The test also keeps the subtraction below from going negative before the
    // cast to std::size_t.
    if (n < nZsTextErster || n > nZsTextLetzter)
        return sLeer;
    return aAnsi[static_cast<std::size_t>(n - nZsTextErster)];
}

} // namespace KavUlvoZielsystem
