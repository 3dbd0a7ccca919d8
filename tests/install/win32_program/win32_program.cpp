// A program that starts at WinMain, as on Windows, with its resources compiled in: it
// prints what WinMain was given and what its resources hold.
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "resource.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  char greeting[64] = "";
  LoadString(hInstance, IDS_GREETING, greeting, sizeof(greeting));
  HBITMAP tile = LoadBitmap(hInstance, "TILE");
  BITMAP bm = {};
  if (tile) GetObject(tile, sizeof(bm), &bm);
  printf("instance is the module: %s\n", hInstance == GetModuleHandle(NULL) ? "yes" : "no");
  printf("previous instance: %s\n", hPrevInstance == NULL ? "none" : "some");
  printf("command line: [%s]\n", lpCmdLine);
  printf("show: %d\n", nCmdShow);
  printf("string: %s\n", greeting);
  printf("bitmap: %ld x %ld\n", (long)bm.bmWidth, (long)bm.bmHeight);
  return strcmp(greeting, "hello from the string table") == 0 && tile ? 0 : 1;
}
