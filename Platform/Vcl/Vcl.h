// Vcl: the whole stand-in of the original class library in one include.
#pragma once

#include "AnsiString.h"
#include "Exception.h"
#include "SysUtils.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TObject.h"
