// Allegro 4 for the benchmarks that measure it as a peer, included so that its names do not
// clash with Win32's: its BITMAP, TRUE, FALSE and helper macros are renamed or dropped.
#pragma once

// Allegro's BITMAP would clash with the Win32 record of the same name.
#define ALLEGRO_NO_MAGIC_MAIN
#define BITMAP ALLEGRO_BITMAP
#include <allegro.h>
#undef BITMAP
#undef TRUE
#undef FALSE
#undef MIN
#undef MAX
#undef ABS
