// <windowsx.h> as a game includes it: the platform's message crackers and GDI macros declarations.
#pragma once

#include "../windowsx.h"
