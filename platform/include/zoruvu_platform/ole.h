// Placeholder: filled in with the OLE picture declarations.
#pragma once
#include "windows.h"
