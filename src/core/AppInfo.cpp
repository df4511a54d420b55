/*
 * Turns the version macro from core/Version.h into a callable function.
 */
#include "AppInfo.h"

#include "core/Version.h"

const char* skillwrightVersion()
{
    return SKILLWRIGHT_VERSION;
}
