// TStringList: an ordered list of texts with the line, comma and Name=Value views of the original.
//
// Positions are 0-based. Strings[i] and Values["Name"] read like the original's properties:
//     pList->Strings[0] = "a";              AnsiString s = pList->Strings[0];
//     AnsiString v = pList->Values["Name"]; pList->SetValue("Name", "x");
// (Values[] only reads; writing goes through SetValue.) Count, Text and CommaText are methods:
// Count(), Text() / SetText(), CommaText() / SetCommaText().
//
// Names, IndexOf and Sort ignore case (Windows-1252 collation of AnsiCompareText), as the original.
// Text() ends every line with CR LF; SetText and the loads split at CR LF, LF and a lone CR.
// A position outside the list raises EStringListError ("List index out of bounds (5)").
#pragma once

#include "AnsiString.h"
#include "VclFileIo.h"

#include <vector>

class TStream;

class TStringList
{
public:
    TStringList() = default;
    TStringList(const TStringList&) = delete;            // the list is an object used through a pointer;
    TStringList& operator=(const TStringList&) = delete; // copy its content with Assign
    virtual ~TStringList() = default;

    int Count() const { return static_cast<int>(m_aItems.size()); }
    int Add(const AnsiString& s); // answers the position of the new text
    void Insert(int nIndex, const AnsiString& s); // 0 <= nIndex <= Count()
    void Delete(int nIndex);
    void Clear() { m_aItems.clear(); }
    void Assign(const TStringList& other) { m_aItems = other.m_aItems; }

    AnsiString& Get(int nIndex);
    const AnsiString& Get(int nIndex) const;
    void Put(int nIndex, const AnsiString& s) { Get(nIndex) = s; }

    int IndexOf(const AnsiString& s) const;        // -1 when absent
    int IndexOfName(const AnsiString& sName) const; // the first "Name=..." line, -1 when absent
    AnsiString GetValue(const AnsiString& sName) const; // "" when absent
    // Replaces the value of the first line of that name or adds "Name=Value"; an empty value
    // deletes the line.
    void SetValue(const AnsiString& sName, const AnsiString& sValue);

    void Sort(); // stable

    // Every line followed by CR LF.
    AnsiString Text() const;
    void SetText(const AnsiString& s);

    // Texts separated by commas; a text with a blank, control character, quote or comma is quoted
    // with '"' (a quote inside doubled). SetCommaText also splits at blanks outside quotes.
    AnsiString CommaText() const;
    void SetCommaText(const AnsiString& s);

    // Files and streams hold Text(). A failed load leaves the list as it was; SaveToFile replaces
    // the file only once the new content is written completely, eName saying what a link at the
    // name leads to (VclFileIo::TNameOf). A load reads within nMaxBytes, as eName allows
    // (VclFileIo::ReadWholeFile).
    void LoadFromFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes, VclFileIo::TNameOf::TEnum eName);
    void SaveToFile(const TSystemPathArg& sFileName, VclFileIo::TNameOf::TEnum eName) const;
    void LoadFromStream(TStream* pStream); // from the stream's position to its end
    void SaveToStream(TStream* pStream) const; // at the stream's position

    AnsiString& operator[](int nIndex) { return Get(nIndex); }
    const AnsiString& operator[](int nIndex) const { return Get(nIndex); }

    class TStringsProperty
    {
    public:
        explicit TStringsProperty(TStringList& list) : m_list(list) {}
        TStringsProperty(const TStringsProperty&) = delete;
        TStringsProperty& operator=(const TStringsProperty&) = delete;
        AnsiString& operator[](int nIndex) const { return m_list.Get(nIndex); }

    private:
        TStringList& m_list;
    };

    class TValuesProperty
    {
    public:
        explicit TValuesProperty(const TStringList& list) : m_list(list) {}
        TValuesProperty(const TValuesProperty&) = delete;
        TValuesProperty& operator=(const TValuesProperty&) = delete;
        // const, so that an assignment to it does not compile instead of being lost
        const AnsiString operator[](const AnsiString& sName) const { return m_list.GetValue(sName); }

    private:
        const TStringList& m_list;
    };

    TStringsProperty Strings{*this};
    TValuesProperty Values{*this};

private:
    std::vector<AnsiString> m_aItems;
};
