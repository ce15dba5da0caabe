#include "LogInit.h"

bool LogInit(const char* pszPfad)
{
    return pszPfad != nullptr && *pszPfad != '\0';
}
