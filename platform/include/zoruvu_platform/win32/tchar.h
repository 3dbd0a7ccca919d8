// <tchar.h> as a game includes it: the platform's generic text declarations.
#pragma once

#include "../tchar.h"
