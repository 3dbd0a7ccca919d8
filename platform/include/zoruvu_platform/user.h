// Placeholder: filled in with the user declarations.
#pragma once
#include "wintypes.h"
