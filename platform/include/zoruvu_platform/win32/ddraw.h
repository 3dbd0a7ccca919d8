// <ddraw.h> as a game includes it: the platform's DirectDraw declarations.
#pragma once

#include "../ddraw.h"
