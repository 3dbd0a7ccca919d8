/* Numbers resources for lookup by integer: WinMain hands IDS_GREETING to LoadString. */
#define IDS_GREETING 7
#define IDB_TILE 20
