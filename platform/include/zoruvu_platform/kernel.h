// Placeholder: filled in with the kernel declarations.
#pragma once
#include "wintypes.h"
