// Multimedia declarations of the platform's Win32 subset.
#pragma once

#include "windows.h"
