// Nothing but the headers a Win32 game includes, as it includes them: each must resolve to
// the platform's with the package's compile flags alone.
#include <windows.h>
#include <windowsx.h>
#include <mmsystem.h>
#include <ddraw.h>
#include <tchar.h>
#include <ole2.h>
#include <olectl.h>
#include <unknwn.h>
#include <zoruvu/zoruvu.h>
