/*
 * Matches two lists of device records whose handles may differ and reports where matched records
 * disagree. TAbgleich first indexes both lists by handle and by parent, then pairs them from the
 * root downwards, and compares fields last, because a handle-valued field can be judged only when
 * the whole handle map stands. Each mismatch goes through Melde, which counts it if an exception
 * covers it and otherwise writes a line of text. AusBlob makes such a list from the text of a
 * blob. The indexes hold pointers into the caller's vectors, which must stay unchanged during the
 * comparison.
 */
#include "TDatensatzAbgleich.h"

#include "Paths.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <sstream>
#include <stdexcept>
#include <variant>

namespace KavDemo {

using NobexBasic::TDatenStruktur;

namespace {

// Type number of side records, which are kept out of the child lists and pair along their owner's
// Next chain instead.
constexpr int nNebenTyp = 2;

// One field of a record, by name, with its member.
struct RecFeld
{
    const char* pszName;
    // Members of four different types share one table this way; Text and Zahl pick the right one
    // with std::visit.
    std::variant<int TDatenStruktur::*, short TDatenStruktur::*, bool TDatenStruktur::*, AnsiString TDatenStruktur::*> p;
};

// The comparison covers just the fields listed here, so a new member of the record needs a row.
// Handle has none, because it is the value the pairing translates.
const std::vector<RecFeld>& Felder()
{
    static const std::vector<RecFeld> v = {
        {"Name", &TDatenStruktur::Name},       {"Parent", &TDatenStruktur::Parent},
        {"System", &TDatenStruktur::System},   {"Next", &TDatenStruktur::Next},
        {"Param1", &TDatenStruktur::Param1},   {"Param2", &TDatenStruktur::Param2},
        {"Param3", &TDatenStruktur::Param3},   {"Param4", &TDatenStruktur::Param4},
        {"Param5", &TDatenStruktur::Param5},   {"Param6", &TDatenStruktur::Param6},
        {"Param7", &TDatenStruktur::Param7},   {"Param8", &TDatenStruktur::Param8},
        {"Param9", &TDatenStruktur::Param9},   {"Param10", &TDatenStruktur::Param10},
        {"Param11", &TDatenStruktur::Param11}, {"Param12", &TDatenStruktur::Param12},
        {"Param13", &TDatenStruktur::Param13}, {"Param14", &TDatenStruktur::Param14},
        {"Param15", &TDatenStruktur::Param15}, {"Param16", &TDatenStruktur::Param16},
        {"Param17", &TDatenStruktur::Param17}, {"Param18", &TDatenStruktur::Param18},
        {"Param19", &TDatenStruktur::Param19}, {"Bool1", &TDatenStruktur::Bool1},
        {"Bool2", &TDatenStruktur::Bool2},     {"Bool3", &TDatenStruktur::Bool3},
        {"Bool4", &TDatenStruktur::Bool4},     {"Bool5", &TDatenStruktur::Bool5},
        {"Bool6", &TDatenStruktur::Bool6},     {"Bool7", &TDatenStruktur::Bool7},
        {"Bool8", &TDatenStruktur::Bool8},     {"Bool9", &TDatenStruktur::Bool9},
        {"Bool10", &TDatenStruktur::Bool10},   {"String1", &TDatenStruktur::String1},
        {"String2", &TDatenStruktur::String2}, {"String3", &TDatenStruktur::String3},
        {"String4", &TDatenStruktur::String4}, {"String5", &TDatenStruktur::String5},
    };
    return v;
}

// The form used both for comparing and for reporting: strings stand in quotes, numbers and flags
// go through int, so true reads 1. NebenName relies on the quotes.
std::string Text(const TDatenStruktur& d, const RecFeld& f)
{
    return std::visit(
        [&](auto p) -> std::string {
            using T = std::remove_cvref_t<decltype(d.*p)>;
            if constexpr (std::is_same_v<T, AnsiString>)
                return "'" + AnsiToUtf8(d.*p) + "'";
            else
                return std::to_string(static_cast<int>(d.*p));
        },
        f.p);
}

// Called for handle-valued fields. The string branch exists because std::visit must be able to
// answer for each alternative; it gives 0.
int Zahl(const TDatenStruktur& d, const RecFeld& f)
{
    return std::visit(
        [&](auto p) -> int {
            using T = std::remove_cvref_t<decltype(d.*p)>;
            if constexpr (std::is_same_v<T, AnsiString>)
                return 0;
            else
                return static_cast<int>(d.*p);
        },
        f.p);
}

// Fields that hold a handle besides Parent, System and Next: (type, owner type of a side record
// or 0, field).
struct RecHandleFeld
{
    int nTyp;
    // 0 leaves the owner unchecked. Another value can match a side record only, since Besitzer
    // answers 0 for the rest.
    int nBesitzer;
    // Compared as text with the names in Felder, so the spelling must agree.
    const char* pszFeld;
};
// A handle field without a row here would compare as a plain number and differ as soon as the
// rebuilt records are numbered differently.
constexpr RecHandleFeld aHandleFelder[] = {
    {6335, 0, "Param5"},            // a line's menu page
    {6377, 0, "Param11"},
    {nNebenTyp, 6387, "Param3"},
    {806, 0, "Param19"},            // an object's first internal group
    {807, 0, "Param19"},
    {nNebenTyp, 806, "Param19"},    // further internal groups in the object's side records
    {nNebenTyp, 807, "Param19"},
    {6356, 0, "Param3"},            // a key's function
    {6366, 0, "Param3"},            // a rocker's function
};

class TAbgleich
{
public:
    TAbgleich(const std::vector<TDatenStruktur>& a, const std::vector<TDatenStruktur>& b,
              const std::vector<RecAbgleichAusnahme>& Ausnahmen)
        : m_Ausnahmen(Ausnahmen)
    {
        // Both sides are indexed by the same rules, as Paaren looks up children in both in the
        // same way.
        Einordnen(a, m_A);
        Einordnen(b, m_B);
    }

    RecAbgleich Lauf()
    {
        // Must come first: the loops below read the finished pairs from m_H and m_Belegt.
        Paaren();
        RecAbgleich r;
        r.nOriginal = m_A.mapSatz.size();
        for (const auto& [h, pa] : m_A.mapSatz)
        {
            const auto it = m_H.find(h);
            if (it == m_H.end())
            {
                // The field "*" stands for the whole record, so one exception can cover its
                // absence.
                Melde(r, *pa, "*", "not rebuilt");
                continue;
            }
            ++r.nGepaart;
            r.Handles[h] = it->second;
            VergleicheFelder(r, *pa, *m_B.mapSatz.at(it->second));
        }
        // The opposite direction: rebuilt records that no pair has taken.
        for (const auto& [h, pb] : m_B.mapSatz)
            if (!m_Belegt.count(h))
                Melde(r, *pb, "*", "rebuilt without an original", true);
        return r;
    }

private:
    struct RecSeite
    {
        // Ordered by handle, which makes the pairing and the order of the report independent of
        // the order in the input list.
        std::map<int, const TDatenStruktur*> mapSatz;
        std::map<int, std::vector<int>> mapKinder;     // parent -> children (no side records), by handle
    };

    static void Einordnen(const std::vector<TDatenStruktur>& v, RecSeite& s)
    {
        // The map keeps one record per handle; a later one replaces an earlier one.
        for (const TDatenStruktur& d : v)
            s.mapSatz[d.Handle] = &d;
        // A second pass, because a parent may stand behind its child in the list. A record whose
        // parent is not in the list goes under 0, the imagined root: parent 50 without a record 50
        // files the child under 0.
        for (const auto& [h, p] : s.mapSatz)
            if (p->Typ != nNebenTyp)
                s.mapKinder[s.mapSatz.count(p->Parent) ? p->Parent : 0].push_back(h);
    }

    // Keys are compared only between records of equal type, so a name and a number written as text
    // cannot be confused.
    static std::string Schluessel(const TDatenStruktur& d)
    {
        if (d.Typ == 806 || d.Typ == 807)
            return std::to_string(d.Param4);
        if (d.Typ == 900 || d.Typ == 901 || d.Typ == 902)
            return d.Name.str();
        return std::to_string(d.Param1);
    }

    // Both containers change together. Without the entry in m_Belegt one rebuilt record could be
    // given to two originals.
    void Paar(int a, int b)
    {
        m_H[a] = b;
        m_Belegt.insert(b);
    }

    // Works through a queue of pairs, beginning with the imagined roots (0, 0). Each new parent or
    // child pair is queued so that its own chain and children follow. A record is marked as paired
    // before it is queued and paired records are skipped, which is why the loop ends.
    void Paaren()
    {
        // The device records (handle 1) pair whatever their fields hold.
        std::deque<std::pair<int, int>> Offen{{0, 0}};
        // Done before the root's children are looked at, so the key search cannot give either
        // device record another partner.
        if (m_A.mapSatz.count(1) && m_B.mapSatz.count(1))
        {
            Paar(1, 1);
            Offen.emplace_back(1, 1);
        }
        while (!Offen.empty())
        {
            const auto [a, b] = Offen.front();
            Offen.pop_front();
            // The side-record chains, link by link (a chain that loops ends at the first repeat).
            if (a != 0)
            {
                // The root has no record and so no chain. Chains of unequal length pair as far as
                // the shorter one goes: 10, 11, 12 against 20, 21 gives 10-20 and 11-21, and 12 is
                // left for Lauf to report.
                int na = m_A.mapSatz.at(a)->Next, nb = m_B.mapSatz.at(b)->Next;
                while (na && nb && m_A.mapSatz.count(na) && m_B.mapSatz.count(nb) && !m_H.count(na) &&
                       !m_Belegt.count(nb))
                {
                    Paar(na, nb);
                    na = m_A.mapSatz.at(na)->Next;
                    nb = m_B.mapSatz.at(nb)->Next;
                }
            }
            const auto ia = m_A.mapKinder.find(a);
            const auto ib = m_B.mapKinder.find(b);
            // With no children on one side there is nothing to pair; those of the other side stay
            // unpaired and turn up in Lauf.
            if (ia == m_A.mapKinder.end() || ib == m_B.mapKinder.end())
                continue;
            // Takes the first free partner. Originals 5 and 8 with one key against rebuilt 7 and 9
            // with the same key: 5 takes 7, and 8 then finds 7 taken and gets 9.
            for (const int ka : ia->second)
            {
                if (m_H.count(ka))
                    continue;
                const TDatenStruktur& da = *m_A.mapSatz.at(ka);
                const std::string s = Schluessel(da);
                for (const int kb : ib->second)
                {
                    const TDatenStruktur& db = *m_B.mapSatz.at(kb);
                    if (!m_Belegt.count(kb) && db.Typ == da.Typ && Schluessel(db) == s)
                    {
                        Paar(ka, kb);
                        Offen.emplace_back(ka, kb);
                        break;
                    }
                }
            }
            // A type left with one record on each side pairs whatever its key, so that a key the
            // image does not carry shows as that field's difference, not as a lost subtree.
            std::map<int, std::vector<int>> mapA, mapB;
            // Collected after the key search has gone through all children, so the numbers left
            // over per type are final.
            for (const int ka : ia->second)
                if (!m_H.count(ka))
                    mapA[m_A.mapSatz.at(ka)->Typ].push_back(ka);
            for (const int kb : ib->second)
                if (!m_Belegt.count(kb))
                    mapB[m_B.mapSatz.at(kb)->Typ].push_back(kb);
            for (const auto& [nTyp, va] : mapA)
            {
                const auto it = mapB.find(nTyp);
                // Two leftovers on either side would leave the choice open, so they stay unpaired.
                if (va.size() == 1 && it != mapB.end() && it->second.size() == 1)
                {
                    Paar(va[0], it->second[0]);
                    // Queued like a pair found by key, so that the subtree below is compared as
                    // well.
                    Offen.emplace_back(va[0], it->second[0]);
                }
            }
        }
    }

    // The owner's type of a side record (its parent's), 0 for other records.
    static int Besitzer(const RecSeite& s, const TDatenStruktur& d)
    {
        if (d.Typ != nNebenTyp)
            return 0;
        // The parent is looked up on the record's own side, as a handle means something only
        // within its own list.
        const auto it = s.mapSatz.find(d.Parent);
        return it == s.mapSatz.end() ? 0 : it->second->Typ;
    }

    // An exception with nBesitzer 0 applies whatever the owner; type and field must match exactly.
    bool Ausnahme(int nTyp, int nBesitzer, const std::string& sFeld) const
    {
        return std::any_of(m_Ausnahmen.begin(), m_Ausnahmen.end(), [&](const RecAbgleichAusnahme& a) {
            return a.nTyp == nTyp && a.sFeld == sFeld &&
                   (a.nBesitzer == 0 || a.nBesitzer == nBesitzer);
        });
    }

    static std::string Satz(const TDatenStruktur& d)
    {
        return "record " + std::to_string(d.Typ) + " '" + AnsiToUtf8(d.Name) + "' (handle " + std::to_string(d.Handle) +
               ")";
    }

    void Melde(RecAbgleich& r, const TDatenStruktur& d, const std::string& sFeld, const std::string& sText,
               bool bNeu = false)
    {
        // bNeu tells which list the record comes from, and with it where its owner is found.
        const int nBesitzer = Besitzer(bNeu ? m_B : m_A, d);
        if (Ausnahme(d.Typ, nBesitzer, sFeld))
        {
            // Builds the counter's key: Param19 of a side record owned by an 806 record counts
            // under "2 of 806 Param19", the same field of an 806 record itself under "806
            // Param19".
            std::string sSchluessel = std::to_string(d.Typ);
            if (nBesitzer)
                sSchluessel += " of " + std::to_string(nBesitzer);
            // A record rebuilt without an original counts apart from one not rebuilt.
            ++r.NichtGetragen[sSchluessel + " " + (bNeu && sFeld == "*" ? std::string("+") : sFeld)];
        }
        else
            r.Unterschiede.push_back((bNeu ? "rebuilt " : "") + Satz(d) + ": " + sText);
    }

    // The three link fields hold handles in every record type; the rest depends on type and owner
    // as listed in aHandleFelder.
    bool IstHandleFeld(const TDatenStruktur& d, int nBesitzer, const std::string& sFeld) const
    {
        if (sFeld == "Parent" || sFeld == "System" || sFeld == "Next")
            return true;
        return std::any_of(std::begin(aHandleFelder), std::end(aHandleFelder), [&](const RecHandleFeld& h) {
            return h.nTyp == d.Typ && (h.nBesitzer == 0 || h.nBesitzer == nBesitzer) && sFeld == h.pszFeld;
        });
    }

    void VergleicheFelder(RecAbgleich& r, const TDatenStruktur& a, const TDatenStruktur& b)
    {
        // Type and owner are taken from the original, which decides how both values are read.
        const int nBesitzer = Besitzer(m_A, a);
        for (const RecFeld& f : Felder())
        {
            bool bGleich = true;
            std::string sErwartet;
            if (IstHandleFeld(a, nBesitzer, f.pszName))
            {
                const int h = Zahl(a, f);
                const auto it = m_H.find(h);
                // A handle of a record without partner stays unmatched; 0 and unknown handles as
                // they stand.
                const int nErwartet = h == 0 ? 0 : (it != m_H.end() ? it->second : (m_A.mapSatz.count(h) ? -1 : h));
                // With record 12 rebuilt as 30, a stored 12 must read 30 here. If 12 exists but
                // found no partner, -1 is expected; a 99 that names no record must still be 99.
                bGleich = nErwartet == Zahl(b, f);
                // The translated handle is added to the text only where it differs from the stored
                // one.
                sErwartet = std::to_string(h) + (nErwartet != h ? " (rebuilt " + (nErwartet < 0 ? std::string("none") : std::to_string(nErwartet)) + ")" : "");
            }
            else if (a.Typ == nNebenTyp && std::string(f.pszName) == "Name")
            {
                // A side record is named after its owner and the owner's handle: the handle
                // compares through the map.
                sErwartet = Text(a, f);
                bGleich = NebenName(sErwartet) == Text(b, f);
            }
            else
            {
                sErwartet = Text(a, f);
                bGleich = sErwartet == Text(b, f);
            }
            if (!bGleich)
                Melde(r, a, f.pszName, std::string(f.pszName) + " " + sErwartet + ", rebuilt " + Text(b, f));
        }
    }

    // "'Next from <owner> <handle>'" (as Text quotes it) with the owner's handle as rebuilt; other
    // names as they are.
    std::string NebenName(const std::string& sName) const
    {
        const std::string sKopf = "'Next from ";
        // The last blank separates the owner's handle, since the owner's name may contain blanks
        // itself.
        const std::size_t n = sName.rfind(' ');
        // Accepts the name only if digits alone, at least one, stand between the last blank and
        // the closing quote.
        if (sName.rfind(sKopf, 0) != 0 || sName.size() < 2 || sName.back() != '\'' || n == std::string::npos ||
            n + 2 >= sName.size() || sName.find_first_not_of("0123456789", n + 1) != sName.size() - 1)
            return sName;
        // atoi stops at the closing quote. With 12 rebuilt as 30, "'Next from Display 12'" becomes
        // "'Next from Display 30'"; without a partner the name stays.
        const auto it = m_H.find(std::atoi(sName.c_str() + n + 1));
        return it == m_H.end() ? sName : sName.substr(0, n + 1) + std::to_string(it->second) + "'";
    }

    RecSeite m_A, m_B;
    // Original handle to rebuilt handle, filled by Paar and later copied into the result.
    std::map<int, int> m_H;
    // The rebuilt handles already given away, so that the reverse question needs no search through
    // m_H.
    std::set<int> m_Belegt;
    // A reference: the caller's list must live as long as this object.
    const std::vector<RecAbgleichAusnahme>& m_Ausnahmen;
};

} // namespace

RecAbgleich TDatensatzAbgleich::Vergleiche(const std::vector<TDatenStruktur>& Original,
                                           const std::vector<TDatenStruktur>& Neu,
                                           const std::vector<RecAbgleichAusnahme>& Ausnahmen)
{
    // The temporary lives until Lauf has returned, and the result holds texts and numbers of its
    // own, no pointers into the two lists.
    return TAbgleich(Original, Neu, Ausnahmen).Lauf();
}

std::vector<TDatenStruktur> TDatensatzAbgleich::AusBlob(const std::vector<std::uint8_t>& Blob)
{
    const std::string s(Blob.begin(), Blob.end());
    std::vector<TDatenStruktur> v;
    std::istringstream in(s);
    // Text without a <DB> tag counts as records from its first line; otherwise reading starts at
    // the tag.
    bool bDb = s.find("<DB>") == std::string::npos;
    for (std::string z; std::getline(in, z);)
    {
        // getline removes the line feed only. A carriage return left behind would keep the tags
        // from matching.
        if (!z.empty() && z.back() == '\r')
            z.pop_back();
        if (z == "<DB>")
            bDb = true;
        else if (z == "</DB>")
            bDb = false;
        else if (bDb && !z.empty() && z[0] != '#' && z[0] != '<')
        {
            TDatenStruktur d;
            try
            {
                d.Fill(AnsiString(z));
            }
            catch (const std::exception& e)
            {
                // Adds the start of the line, at most 60 characters, to the parser's message, as
                // that message alone need not tell which record failed.
                throw std::runtime_error("record line '" + z.substr(0, 60) + "': " + e.what());
            }
            v.push_back(d);
        }
    }
    return v;
}

} // namespace KavDemo
