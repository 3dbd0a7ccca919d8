// <olectl.h> as a game includes it: the platform's OLE picture declarations (IPicture,
// OleLoadPicture, the picture HRESULTs).
#pragma once

#include "../ole.h"
