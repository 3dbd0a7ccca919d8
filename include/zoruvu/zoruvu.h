/// @file
/// zoruvu: 2D graphics for games. One include brings in the whole interface and, on
/// non-Windows hosts, the platform's Win32 declarations.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"
#include "zoruvu/globals.h"
#include "zoruvu/display.h"
#include "zoruvu/picture.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/loaders.h"
#include "zoruvu/blit.h"
#include "zoruvu/gif.h"
#include "zoruvu/ole_picture.h"
#include "zoruvu/effects.h"
#include "zoruvu/primitives.h"
#include "zoruvu/text.h"
#include "zoruvu/numbers.h"
#include "zoruvu/animation.h"
#include "zoruvu/transitions.h"
