// Identifiers of the sprites program's resources.
#define IDB_BACKDROP 101
#define IDB_BALL 102
#define IDS_TITLE 1
#define IDS_FRAME 2
