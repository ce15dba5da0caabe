// EZielsystem and its family: the exceptions of the target-system core.
//
// EZielsystem carries six texts (title, text, detail, source file, source line, function); its
// message joins them with line feeds. EBenutzerAbbruch is the user's abort, EErrorAbbruch a segment
// download that must not fall back, EPageChkSum a page that no try could transfer.
#pragma once

#include "Exception.h"

namespace KavUlvoZielsystem {

class EZielsystem : public Exception
{
public:
    EZielsystem(const AnsiString& sTitel, const AnsiString& sText, const AnsiString& sDetail,
                const AnsiString& sDatei, int nZeile, const AnsiString& sFunktion);

    AnsiString sTitel;
    AnsiString sText;
    AnsiString sDetail;
    AnsiString sDatei;
    AnsiString sZeile;
    AnsiString sFunktion;
};

class EBenutzerAbbruch : public Exception
{
public:
    using Exception::Exception;
};

class EErrorAbbruch : public Exception
{
public:
    using Exception::Exception;
};

class EPageChkSum : public Exception
{
public:
    using Exception::Exception;
};

// Raises EZielsystem with this source unit's name and line.
#define ZS_THROW(sTitel, sText, sDetail, sDatei, sFunktion) \
    throw ::KavUlvoZielsystem::EZielsystem((sTitel), (sText), (sDetail), (sDatei), __LINE__, (sFunktion))

} // namespace KavUlvoZielsystem
