// Placeholder: filled in with the DirectDraw declarations.
#pragma once
#include "windows.h"
