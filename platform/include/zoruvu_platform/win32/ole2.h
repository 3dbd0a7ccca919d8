// <ole2.h> as a game includes it: the platform's OLE declarations (streams over global
// memory, IUnknown).
#pragma once

#include "../ole.h"
