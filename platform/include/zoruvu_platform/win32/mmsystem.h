// <mmsystem.h> as a game includes it: the platform's multimedia (time, joysticks) declarations.
#pragma once

#include "../mmsystem.h"
