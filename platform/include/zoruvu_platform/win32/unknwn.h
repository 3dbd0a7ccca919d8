// <unknwn.h> as a game includes it: the platform's IUnknown declarations.
#pragma once

#include "../unknwn.h"
